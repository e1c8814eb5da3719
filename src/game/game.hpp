// The whole game headless: the scene, the seven components on "CenterControl"
// and the table layer's parts after them, the button bindings and the frame
// loop. Front ends drive it through this.
#pragma once

#include "platform/frame_loop.hpp"
#include "platform/gated_storage.hpp"
#include "platform/scene.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace wordmole {

enum class TapOutcome;
class Button;
class Effect;
class Initialization;
class Main;
class Puzzles;
class Temporality;
class TextControl;

// The scene file's text, compiled into the program (for tests and tools).
std::string_view scene_text();
// The scene file's tree as a table made when the program is built: what the game starts from.
const platform::SceneTable& scene_table();

class Game {
public:
    // Loads the scene, puts the components on "CenterControl" in their order,
    // assigns TextControl's handles by scene object name and binds the buttons'
    // commands. Nothing runs yet: start() wakes the components.
    Game(platform::DebugLog& log, platform::Storage& storage, platform::RandomSource& random);
    // The same from a scene file's JSON text, for another scene than the built-in one.
    Game(platform::DebugLog& log, platform::Storage& storage, platform::RandomSource& random,
         std::string_view scene_json);

    // Wakes every component (the save file is created or upgraded here), then
    // runs every before-first-frame step.
    void start() { m_loop.start(); }
    void frame() { m_loop.frame(); }
    // After start(), before the first frame: from now on the round in
    // progress is kept in a file of its own beside the save file; with
    // `resume`, the game first returns to the round kept there.
    void keep_round(bool resume);
    // A tap on an element; only a button on screen runs its command.
    platform::FrameLoop::Pressed press(platform::Element& element) { return m_loop.press(element); }
    // A tap on the page at `ms` of the front end's clock: the clock is set to
    // `ms`, and the same press runs through the table's tap filter (a double
    // tap's tail, a first tap on 看答案, ...).
    TapOutcome tap(platform::Element& element, std::int64_t ms);
    // The back gesture at `ms`: a tap, through the same filter, on the button
    // it stands for on the current screen; nothing on the set-up screen, where
    // back leaves the page.
    std::optional<TapOutcome> back(std::int64_t ms);
    // The front end's clock, in milliseconds: what is timed may run out.
    void clock(std::int64_t ms);
    // Runs Button's public command `name` as a press would, with `pressed` as
    // the pressed element; false for a name that is not a command.
    bool call(std::string_view name, platform::Element* pressed = nullptr);

    platform::Scene& scene() { return m_scene; }
    platform::FrameLoop& loop() { return m_loop; }
    platform::Element& center_control() { return *m_center; }

    Main& main();
    TextControl& text_control();
    Button& button();
    Effect& effect();
    Temporality& round();
    Puzzles& puzzles();
    Initialization& initialization();
    // A part of the table layer (src/party), by its class.
    template<class Part>
    Part& part()
    {
        return m_center->get_component<Part>();
    }

private:
    void wire();

    // Every file the game writes goes through it: a tab without the table writes nothing.
    platform::GatedStorage m_files;
    platform::Scene m_scene;
    platform::FrameLoop m_loop;
    platform::Element* m_center = nullptr;
};

}
