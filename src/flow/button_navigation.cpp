// Button: the look-up and the three navigation commands.
#include "flow/button.hpp"

#include "flow/main.hpp"
#include "flow/text_control.hpp"
#include "platform/scene.hpp"
#include "round/temporality.hpp"

namespace wordmole {

namespace {

// How far each opening of the introduction moves its text.
constexpr platform::Vec3 introduction_move{0, -2200, 0};

}

// Looked up anew on each call through CenterControl, so start() must have run before any command.
Main& Button::main() const
{
    return CenterControl->get_component<Main>();
}
TextControl& Button::text_control() const
{
    return CenterControl->get_component<TextControl>();
}
Temporality& Button::round() const
{
    return CenterControl->get_component<Temporality>();
}

void Button::start()
{
    // Must come first, because main() on the next line goes through it.
    CenterControl = scene().find("CenterControl");
    control = main().control;
}

void Button::goToReady()
{
    main().request(Ready);
}

void Button::goToCustom()
{
    main().request(Custom);
}

void Button::goToIntroduction()
{
    // The request comes before the look-up of the text, so it stands even if that fails. The move
    // is relative: two openings add up to -4400.
    main().request(Introduction);
    platform::Element& content = text_control().Object_introduction->child(1).child(0);
    content.set_position(content.position() + introduction_move);
}

}
