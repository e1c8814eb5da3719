// The state word: requests are promoted to the current screen one frame later.
#include "flow/main.hpp"

#include "flow/button.hpp"
#include "flow/effect.hpp"
#include "flow/text_control.hpp"
#include "game/events.hpp"
#include "platform/element.hpp"
#include "platform/events.hpp"

#include <optional>

namespace wordmole {

void Main::awake()
{
    request(Ready);
}

void Main::update()
{
    const std::optional<Screen> requested = screen_of(control, "");
    if (!requested)
        return;
    // One counter for every word: a request that replaces a pending one
    // inherits its count and is promoted at the next step.
    delate += 1;
    if (delate >= promotion_steps) {
        delate = 0;
        convert(shown_form(*requested));
        events().publish(ScreenEntered{*requested});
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
