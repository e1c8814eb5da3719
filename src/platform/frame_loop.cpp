// The one place where failures of steps and commands are caught and logged.
#include "platform/frame_loop.hpp"

#include "platform/debug_log.hpp"
#include "platform/element.hpp"
#include "platform/scene.hpp"

#include <exception>
#include <string>

namespace platform {

void FrameLoop::bind(std::string name, Command command)
{
    m_commands[std::move(name)] = std::move(command);
}

void FrameLoop::guarded(const std::function<void()>& work)
{
    // Standard exceptions (a checked .at(), a failed allocation) are failures too:
    // the running game must go on.
    try {
        work();
    } catch (const std::exception& failure) {
        m_scene.services().log.write(std::string("error: ") + failure.what());
    }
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
    // Each watcher runs guarded on its own, so a failing one cannot keep the command from running.
    const auto tell = [&](CommandStage stage) {
        for (const auto& watcher : m_watchers)
            guarded([&] { watcher(name, pressed, stage); });
    };
    tell(CommandStage::Before);
    bool finished = false;
    guarded([&] {
        const auto found = m_commands.find(name);
        if (found == m_commands.end())
            throw Failure("no command \"" + std::string(name) + "\"");
        found->second(pressed);
        finished = true;
    });
    tell(finished ? CommandStage::After : CommandStage::Failed);
}

}
