// The built-in word lists, handed out as fresh copies.
#pragma once

#include "platform/component.hpp"

#include <string>
#include <vector>

namespace wordmole {

class Puzzles final : public platform::Component {
public:
    // A new copy of the built-in list whose save key is `part` ("puzzle_default_1"
    // and on, see word_lists); the empty list for any other text.
    std::vector<std::string> reset_puzzle(const std::string& part) const;
};

}
