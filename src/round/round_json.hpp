// The round state as JSON: how the driver reports it, how a kept round and its
// votes to take back store it, and how they read it back.
#pragma once

#include "round/temporality.hpp"

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace wordmole {

// Each field of `round` under its own name, a word that holds nothing as null.
// `Json` is platform::Json, or the driver's nlohmann type (which keeps its keys in order).
template<class Json>
Json round_json(const RoundState& round)
{
    Json json = Json::object();
    each_round_field(round, [&json]<class Field>(const char* name, const Field& field) {
        if constexpr (std::is_same_v<Field, std::optional<std::string>>)
            json[name] = field ? Json(*field) : Json(nullptr);
        else
            json[name] = Json(field);
    });
    return json;
}

// The round `json` holds, as round_json() writes it; throws Json's exception
// for a missing field or one of another type. Whether the round could be played
// is the reader's to check.
template<class Json>
RoundState round_from_json(const Json& json)
{
    RoundState round;
    each_round_field(round, [&json]<class Field>(const char* name, Field& field) {
        const Json& value = json.at(name);
        if constexpr (std::is_same_v<Field, std::optional<std::string>>) {
            if (value.is_null())
                field.reset();
            else
                field = value.template get<std::string>();
        } else {
            field = value.template get<Field>();
        }
    });
    return round;
}

}
