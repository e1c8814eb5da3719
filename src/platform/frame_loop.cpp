// The one place where failures of steps and commands are caught and logged.
#include "platform/frame_loop.hpp"

#include "platform/debug_log.hpp"
#include "platform/element.hpp"
#include "platform/scene.hpp"

#include <exception>
#include <string>

namespace platform {

// Drives components and commands so that a failure stays within the step that raised it. start()
// and frame() walk the scene's elements and run each component step guarded on its own;
// run_command() does the same for a command looked up by name. Player input is checked against the
// element's kind before it changes text or runs anything. Commands wait in m_commands, where
// binding a name again replaces what it ran.
void FrameLoop::bind(std::string name, Command command, Heard heard)
{
    m_commands[std::move(name)] = {std::move(command), heard};
}

void FrameLoop::guarded(const std::function<void()>& work)
{
    platform::guarded(m_scene.services().log, work);
}

template<class Step>
void FrameLoop::each_component(Step step)
{
    for (Element* element : m_scene.elements()) {
        for (const auto& component : element->components())
            guarded([&] { step(*component); });
    }
}

void FrameLoop::start()
{
    // Two full passes, so a component's start() runs only after awake() has been called on all the
    // others.
    each_component([](Component& component) { component.awake(); });
    each_component([](Component& component) { component.start(); });
}

void FrameLoop::frame()
{
    each_component([](Component& component) { component.update(); });
}

FrameLoop::Pressed FrameLoop::pressable(const Element& element)
{
    if (element.kind() != ElementKind::Button)
        return Pressed::NotAButton;
    if (!element.visible())
        return Pressed::Hidden;
    return Pressed::Ran;
}

FrameLoop::Pressed FrameLoop::press(Element& element)
{
    const Pressed verdict = pressable(element);
    if (verdict == Pressed::Ran)
        run_command(element.command(), element);
    // Ran means the press was let through: a command that fails or is not bound is logged in
    // run_command() and still gives Ran.
    return verdict;
}

void FrameLoop::check_typable(const Element& field)
{
    if (field.kind() != ElementKind::InputField)
        throw Failure("not an input field");
}

void FrameLoop::check_choosable(const Element& dropdown)
{
    if (dropdown.kind() != ElementKind::Dropdown)
        throw Failure("not a dropdown");
}

void FrameLoop::type(Element& field, std::string text)
{
    check_typable(field);
    field.set_text(std::move(text));
}

void FrameLoop::choose(Element& dropdown, std::string caption)
{
    check_choosable(dropdown);
    dropdown.set_text(std::move(caption));
}

void FrameLoop::enter(Element& element, std::string text)
{
    if (element.kind() == ElementKind::Dropdown)
        choose(element, std::move(text));
    else
        type(element, std::move(text));
}

void FrameLoop::run_command(std::string_view name, Element& pressed)
{
    const auto found = m_commands.find(name);
    // An unbound name counts as heard, so its failure is announced too.
    const bool heard = found == m_commands.end() || found->second.heard == Heard::Yes;
    // The bus runs each subscriber guarded, so none can keep the command from running.
    if (heard)
        m_scene.events().publish(CommandStarting{});
    bool finished = false;
    guarded([&] {
        if (found == m_commands.end())
            throw Failure("no command \"" + std::string(name) + "\"");
        found->second.run(pressed);
        // Reached only if the command returned, so a throw leaves finished false for CommandEnded.
        finished = true;
    });
    if (heard)
        m_scene.events().publish(CommandEnded{finished});
}

}
