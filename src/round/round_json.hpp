// The round state as JSON: how the driver reports it and how a kept round stores it.
#pragma once

#include "round/temporality.hpp"

namespace wordmole {

// Each field of `round` under its own name, a word that holds nothing as null.
// `Json` is platform::Json, or the driver's nlohmann type (which keeps its keys in order).
template<class Json>
Json round_json(const Temporality& round)
{
    const auto word = [](const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); };
    return {
        {"int_people", round.int_people},
        {"int_spy", round.int_spy},
        {"int_whiteboard", round.int_whiteboard},
        {"int_total", round.int_total},
        {"int_survival_people", round.int_survival_people},
        {"int_survival_spy", round.int_survival_spy},
        {"int_survival_whiteboard", round.int_survival_whiteboard},
        {"int_survival_total", round.int_survival_total},
        {"order", round.order},
        {"cipher_people", word(round.cipher_people)},
        {"cipher_spy", word(round.cipher_spy)},
        {"stopGame", round.stopGame},
        {"customPart", word(round.customPart)},
    };
}

}
