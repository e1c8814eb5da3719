// The console probe.
#include "game/diagnostics.hpp"

#include "platform/debug_log.hpp"

#include <string>

namespace wordmole {

void Test::ConsoleResult(int value)
{
    // The range check comes first, so value + 1 cannot overflow.
    if (value >= 0 && value <= 4)
        log().write("第" + std::to_string(value + 1));
}

}
