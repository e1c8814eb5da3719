// Blink effects: not built yet; only the look-up.
#include "flow/effect.hpp"

#include "flow/main.hpp"
#include "platform/scene.hpp"

namespace wordmole {

void Effect::start()
{
    CenterControl = scene().find("CenterControl");
    control = CenterControl->get_component<Main>().control;
}

void Effect::update() {}

}
