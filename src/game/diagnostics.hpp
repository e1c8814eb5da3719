// Debug components the game's own code never calls: a console probe and an empty placeholder.
#pragma once

#include "platform/component.hpp"

namespace wordmole {

class Test final : public platform::Component {
public:
    // Writes "第1" to "第5" to the debug log for the values 0 to 4, nothing otherwise.
    void ConsoleResult(int value);
};

class Confirm final : public platform::Component {};

}
