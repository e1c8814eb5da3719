// Wiring of the game: which components sit on "CenterControl" and which command each button name runs.
#include "game/game.hpp"

#include "flow/button.hpp"
#include "flow/effect.hpp"
#include "flow/main.hpp"
#include "flow/text_control.hpp"
#include "party/back_gesture.hpp"
#include "party/one_table.hpp"
#include "party/parts.hpp"
#include "party/round_keeper.hpp"
#include "party/tap_filter.hpp"
#include "platform/clock.hpp"
#include "platform/events.hpp"
#include "platform/failure.hpp"
#include "round/temporality.hpp"
#include "save/initialization.hpp"
#include "save/puzzles.hpp"

namespace wordmole {

Game::Game(platform::DebugLog& log, platform::Storage& storage, platform::RandomSource& random)
    : m_files(storage)
    , m_scene(scene_table(), log, m_files, random)
    , m_loop(m_scene)
{
    wire();
}

Game::Game(platform::DebugLog& log, platform::Storage& storage, platform::RandomSource& random,
           std::string_view scene_json)
    : m_files(storage)
    , m_scene(scene_json, log, m_files, random)
    , m_loop(m_scene)
{
    wire();
}

void Game::wire()
{
    m_center = m_scene.find("CenterControl");
    if (!m_center)
        throw platform::Failure("the scene has no \"CenterControl\"");
    m_center->add_component<Main>();
    auto& text_control = m_center->add_component<TextControl>();
    m_center->add_component<Button>();
    m_center->add_component<Effect>();
    m_center->add_component<Temporality>();
    m_center->add_component<Puzzles>();
    m_center->add_component<Initialization>();

    // The scene assigns each handle the element of the same name; an element
    // the scene lacks leaves its handle empty, one of another kind stops here.
    for (const auto& handle : TextControl::handles())
        text_control.*handle.field = m_scene.find(handle.name, handle.kind);

    Button& b = button();
    const std::pair<const char*, void (Button::*)()> commands[] = {
        {"Startgame", &Button::Startgame},
        {"showHide", &Button::showHide},
        {"confirm", &Button::confirm},
        {"answer", &Button::answer},
        {"end", &Button::end},
        {"goToReady", &Button::goToReady},
        {"goToCustom", &Button::goToCustom},
        {"goToIntroduction", &Button::goToIntroduction},
        {"getCustom", &Button::getCustom},
        {"language", &Button::language},
    };
    for (const auto& [name, command] : commands)
        m_loop.bind(name, [&b, command = command](platform::Element&) { (b.*command)(); });
    m_loop.bind("goToCustoming", [&b](platform::Element& pressed) { b.goToCustoming(pressed); });
    // After the seven, so their order within a frame stays as it is.
    add_parts(*m_center, m_loop);
    part<OneTable>().guard(m_files);
}

bool Game::call(std::string_view name, platform::Element* pressed)
{
    if (!m_loop.has_command(name))
        return false;
    m_loop.run_command(name, pressed ? *pressed : *m_center);
    return true;
}

Main& Game::main()
{
    return m_center->get_component<Main>();
}
TextControl& Game::text_control()
{
    return m_center->get_component<TextControl>();
}
Button& Game::button()
{
    return m_center->get_component<Button>();
}
Effect& Game::effect()
{
    return m_center->get_component<Effect>();
}
Temporality& Game::round()
{
    return m_center->get_component<Temporality>();
}
Puzzles& Game::puzzles()
{
    return m_center->get_component<Puzzles>();
}
Initialization& Game::initialization()
{
    return m_center->get_component<Initialization>();
}
TapOutcome Game::tap(platform::Element& element, std::int64_t ms)
{
    // A tap sets the time it happened without running timers out: they run
    // out when the front end tells the clock, as the page does every frame.
    m_scene.clock().set(ms);
    return part<TapFilter>().tap(m_loop, element);
}

std::optional<TapOutcome> Game::back(std::int64_t ms)
{
    platform::Element* button = part<BackGesture>().stands_for();
    if (!button)
        return std::nullopt;
    return tap(*button, ms);
}

void Game::keep_round(bool resume)
{
    part<RoundKeeper>().keep(resume);
}

void Game::clock(std::int64_t ms)
{
    m_scene.clock().set(ms);
    m_scene.events().publish(platform::ClockTicked{ms});
}

}
