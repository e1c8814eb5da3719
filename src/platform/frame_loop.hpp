// The frame loop: wakes the components, runs their steps, and runs presses between frames.
#pragma once

#include "platform/kept_call.hpp"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Element;
class Scene;

// Announced on the scene's events around every command a player's press or a
// call runs, whatever its name: what the command itself did, its own events say.
struct CommandStarting {};
struct CommandEnded {
    bool finished;  // false when it stopped at a failure
};

class FrameLoop {
public:
    using Command = KeptCall<Element& /* pressed */>;
    // Whether a command is announced (CommandStarting, CommandEnded): the game's
    // are; a feature's own command that must not count as a player's action is not.
    enum class Heard { Yes, No };

    explicit FrameLoop(Scene& scene) : m_scene(scene) {}

    // Binds the command name that scene buttons carry to what it runs.
    void bind(std::string name, Command command, Heard heard = Heard::Yes);
    bool has_command(std::string_view name) const { return m_commands.find(name) != m_commands.end(); }

    // Wakes every component, then runs every before-first-frame step. Components
    // run in scene pre-order, and in the order they were added on one object.
    void start();
    // One frame: every component's per-frame step, in the same order.
    void frame();

    // What a player can do to an element: only buttons are pressed, only input
    // fields typed into and only dropdowns chosen in.
    enum class Pressed { Ran, Hidden, NotAButton };
    // A player's tap: runs the command bound to the button's command name, only
    // when it is a button and visible.
    Pressed press(Element& element);
    // What press() would come to, without running anything: the one rule of
    // what can be pressed, for a caller that filters taps first.
    static Pressed pressable(const Element& element);
    // A player's typing: the input field's new text; throws Failure for any other kind.
    void type(Element& field, std::string text);
    // A player's choice: the dropdown's new caption; throws Failure for any other kind.
    void choose(Element& dropdown, std::string caption);
    // The checks of type() and choose() alone, for a caller that must refuse
    // the element before it reads the text.
    static void check_typable(const Element& field);
    static void check_choosable(const Element& dropdown);
    // Typing into an input field or choosing in a dropdown, whichever `element`
    // is; throws Failure for any other kind.
    void enter(Element& element, std::string text);
    // Runs the named command with `pressed` as the pressed element; an unknown
    // name is logged as a failure.
    void run_command(std::string_view name, Element& pressed);

    // Runs `work` as one step or command: a failure inside it is logged as
    // "error: <what failed>" and goes no further.
    void guarded(const std::function<void()>& work);

private:
    template<class Step>
    void each_component(Step step);

    Scene& m_scene;
    struct Bound {
        Command run;
        Heard heard = Heard::Yes;
    };
    std::map<std::string, Bound, std::less<>> m_commands;
};

}
