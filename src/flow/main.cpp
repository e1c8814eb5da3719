// The state word: requests are promoted to the current screen one frame later.
#include "flow/main.hpp"

#include "flow/button.hpp"
#include "flow/effect.hpp"
#include "flow/text_control.hpp"
#include "platform/element.hpp"

#include <array>

namespace wordmole {

void Main::awake()
{
    control = "ready";
}

void Main::update()
{
    static const std::array<const char*, 6> requests = {"ready", "distribute", "discuss", "introduction", "custom", "customing"};
    for (const char* request : requests) {
        if (control != request)
            continue;
        // One counter for every word: a request that replaces a pending one
        // inherits its count and is promoted at the next step.
        delate += 1;
        if (delate >= 2) {
            delate = 0;
            convert(std::string(request) + "_OK");
        }
        return;
    }
}

void Main::convert(const std::string& newcontrol)
{
    control = newcontrol;
    object().get_component<TextControl>().control = newcontrol;
    object().get_component<Button>().control = newcontrol;
    object().get_component<Effect>().control = newcontrol;
}

}
