// nlohmann's JSON as the reference the game's own JSON reader and writer are checked against.
#pragma once

#include "platform/json.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace json_oracle {

// The reference's value as the game's own: the same types, numbers and members.
inline platform::Json convert(const nlohmann::json& value)
{
    using Type = nlohmann::json::value_t;
    switch (value.type()) {
    case Type::boolean:
        return value.get<bool>();
    case Type::number_integer:
        return value.get<std::int64_t>();
    case Type::number_unsigned:
        return value.get<std::uint64_t>();
    case Type::number_float:
        return value.get<double>();
    case Type::string:
        return value.get<std::string>();
    case Type::array: {
        platform::Json out = platform::Json::array();
        for (const auto& element : value)
            out.push_back(convert(element));
        return out;
    }
    case Type::object: {
        platform::Json out = platform::Json::object();
        for (const auto& [key, member] : value.items())
            out[key] = convert(member);
        return out;
    }
    default:
        return nullptr;
    }
}

// What the reference reads from `text`, or nothing when it refuses it.
inline std::optional<nlohmann::json> parse(std::string_view text)
{
    nlohmann::json value = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

// The reference's compact text, with a broken character as U+FFFD.
inline std::string dump(const nlohmann::json& value)
{
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Whether `value` holds a number with a fraction anywhere: those the two
// writers may spell differently, each reading back as the same number.
inline bool has_float(const nlohmann::json& value)
{
    if (value.is_number_float())
        return true;
    if (!value.is_structured())
        return false;
    for (const auto& inner : value)
        if (has_float(inner))
            return true;
    return false;
}

// Whether arrays and objects nest at most `deepest` levels in `text`, read as
// JSON would read it (brackets in strings do not count).
inline bool nests_at_most(std::string_view text, int deepest)
{
    int level = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++level > deepest)
                return false;
        } else if (c == ']' || c == '}') {
            --level;
        }
    }
    return true;
}

// `written` reads back as `value`: exactly, or as the same float when the
// number is one (the game writes floats with a float's digits).
inline bool reads_back(const std::string& written, double value)
{
    const double back = std::strtod(written.c_str(), nullptr);
    if (back == value)
        return true;
    return static_cast<double>(static_cast<float>(value)) == value
        && static_cast<float>(back) == static_cast<float>(value);
}

}
