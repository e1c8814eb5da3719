// Blink effects: the prompt of the set-up, distribution and discussion screens pulses, counted in frames.
#include "flow/effect.hpp"

#include "flow/main.hpp"
#include "flow/text_control.hpp"
#include "platform/scene.hpp"

namespace wordmole {

namespace {

// The blink's cycle in frames: fade out until the first mark, fade in between
// the first and the second, then hold until the end, where the colour is reset.
constexpr int fade_out_until = 60;
constexpr int fade_in_until = 120;
constexpr int cycle_end = 180;

// Alpha lost, then regained, per frame of the fades.
constexpr platform::Color alpha_step{0, 0, 0, 0.025f};

// One frame of the cycle on `label`. The counter advances before the label is
// touched, so a missing label still costs the shared counter its frame.
void pulse(int& int_time, const platform::Ref& label, platform::Color delta, platform::Color end)
{
    int_time += 1;
    const int t = int_time;
    // Alpha is left unclamped: it dips below 0 and the fade in cancels the fade out.
    if (t < fade_out_until)
        label->set_color(label->color() - delta);
    if (fade_out_until < t && t < fade_in_until)
        label->set_color(label->color() + delta);
    if (t == cycle_end) {
        label->set_color(end);
        int_time = 0;
    }
}

}

void Effect::start()
{
    CenterControl = scene().find("CenterControl");
    control = CenterControl->get_component<Main>().control;
    color_transparent_delta = alpha_step;
    color_original = {1, 1, 1, 1};
    TextControl& ui = CenterControl->get_component<TextControl>();
    int_lastChild = ui.Button_start->child_count();
    // The confirm button's label sits at the start button's label index.
    Text_Button_start = &ui.Button_start->child(int_lastChild - 1);
    Text_Button_confirm = &ui.Button_confirm->child(int_lastChild - 1);
    color_original_button = Text_Button_start->color();
}

void Effect::update()
{
    // Three independent tests; only the introduction, menu and editor screens leave the counter alone.
    if (is_shown(control, Ready))
        pulse(int_time, Text_Button_start, color_transparent_delta, color_original_button);
    if (is_shown(control, Distribute))
        pulse(int_time, CenterControl->get_component<TextControl>().Text_remind, color_transparent_delta,
              color_original);
    if (is_shown(control, Discuss))
        pulse(int_time, Text_Button_confirm, color_transparent_delta, color_original_button);
}

}
