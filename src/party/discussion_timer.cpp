// Players get the talk timed on the engine's clock: the countdown starts as the
// discussion opens and again after every counted vote, stops once the round is
// decided, and counts how often it ran out for the page to ring.
#include "party/discussion_timer.hpp"

#include "game/events.hpp"
#include "party/player_names.hpp"
#include "party/seat_names.hpp"
#include "party/table_events.hpp"
#include "platform/clock.hpp"
#include "platform/events.hpp"
#include "platform/failure.hpp"
#include "platform/frame_loop.hpp"
#include "platform/scene.hpp"
#include "round/temporality.hpp"

#include <algorithm>
#include <utility>

namespace wordmole {

std::string DiscussionTimer::shown_time(std::int64_t ms)
{
    const std::int64_t seconds = (std::max<std::int64_t>(ms, 0) + 999) / 1000;
    const std::int64_t rest = seconds % 60;
    return std::to_string(seconds / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

void DiscussionTimer::start()
{
    m_dropdown = scene().find("Dropdown_timer");
    m_group = scene().find("Group_timer");
    m_clock = scene().find("Text_timer");
    m_speaker_line = scene().find("Text_timerSpeaker");
    m_done = scene().find("Text_timerDone");
    if (platform::Element* pause = scene().find("Button_timerPause"); pause && pause->child_count() > 0)
        m_pause_caption = &pause->child(0);
    m_next = scene().find("Button_timerNext");
    m_sound_on = scene().find("Text_timerSoundOn");
    m_sound_off = scene().find("Text_timerSoundOff");
    read_choice();
    if (m_dropdown)
        m_dropdown->set_text(std::string(m_choice->caption));

    auto& bus = events();
    bus.subscribe<FirstSpeakerDrawn>([this](const FirstSpeakerDrawn& drawn) { m_first = drawn.player; });
    bus.subscribe<ScreenEntered>([this](const ScreenEntered& entered) {
        if (entered.screen == Discuss && !std::exchange(m_resumed, false)) {
            m_talking = m_choice->ms > 0;
            // Per speaker the first speaker has the floor; if none was drawn, the first living seat.
            begin_talk(living_from(m_first.value_or(1)));
        } else if (entered.screen != Discuss) {
            m_talking = false;
            m_running = false;
        }
        draw();
    });
    bus.subscribe<RoundDealt>([this](const auto&) {
        // Nothing of the last round is kept with this one: its seats and its time may not fit it.
        m_first.reset();
        m_speaker.reset();
        m_turns.clear();
        m_left = 0;
        m_talking = false;
        m_running = false;
    });
    bus.subscribe<VoteCounted>([this](const auto&) { after_vote(); });
    bus.subscribe<VoteTakenBack>([this](const auto&) { after_vote(); });
    // Decided: nothing is left to time, and nothing may ring later.
    bus.subscribe<BlankGuessWon>([this](const auto&) {
        m_running = false;
        draw();
    });
    bus.subscribe<platform::ClockTicked>([this](const auto&) { tick(); });
    bus.subscribe<RoundKeeping>([this](const RoundKeeping& keeping) { keep(keeping); });
    bus.subscribe<RoundResuming>([this](const RoundResuming& resuming) { resume(resuming); });
    draw();
}

bool DiscussionTimer::shown() const
{
    return m_talking && !object().get_component<Temporality>().stopGame;
}

std::int64_t DiscussionTimer::remaining_ms() const
{
    if (!m_running)
        return m_left;
    // A clock that went back shows the full time, never more.
    return std::clamp<std::int64_t>(m_deadline - clock().now(), 0, m_choice->ms);
}

void DiscussionTimer::begin_talk(std::optional<int> speaker)
{
    // A tie is spoken seat by seat whatever the choice times.
    m_speaker = m_choice->per_speaker || !m_turns.empty() ? speaker : std::nullopt;
    m_ran_out = false;
    m_left = m_choice->ms;
    m_running = m_talking;
    m_deadline = clock().now() + m_choice->ms;
    m_shown_second = -1;
}

void DiscussionTimer::after_vote()
{
    // The vote that followed a tie settles it, and so does taking one back.
    m_turns.clear();
    if (!m_talking)
        return;
    // A new round of talk, led by the first speaker while he is in.
    begin_talk(living_from(m_first.value_or(1)));
    if (!shown())
        m_running = false;
    draw();
}

std::optional<int> DiscussionTimer::living_from(int seat) const
{
    const auto& order = object().get_component<Temporality>().order;
    const int seats = static_cast<int>(order.size());
    for (int k = 0; k < seats; ++k) {
        const int candidate = (seat - 1 + k) % seats + 1;
        if (candidate >= 1 && order.at(static_cast<std::size_t>(candidate - 1)) != role_out)
            return candidate;
    }
    return std::nullopt;
}

void DiscussionTimer::pause()
{
    if (!shown())
        return;
    if (m_ran_out) {
        begin_talk(m_speaker);
    } else if (m_running) {
        m_left = remaining_ms();
        m_running = false;
    } else {
        m_deadline = clock().now() + m_left;
        m_running = true;
    }
    draw();
}

void DiscussionTimer::next()
{
    if (!shown() || (!m_choice->per_speaker && m_turns.empty()))
        return;
    if (m_turns.empty()) {
        begin_talk(living_from(m_speaker.value_or(0) + 1));
    } else {
        const auto after = std::upper_bound(m_turns.begin(), m_turns.end(), m_speaker.value_or(0));
        begin_talk(after == m_turns.end() ? m_turns.front() : *after);
    }
    draw();
}

void DiscussionTimer::give_turns(std::vector<int> seats, bool restart)
{
    m_turns = std::move(seats);
    if (restart && shown())
        begin_talk(m_turns.empty() ? living_from(m_first.value_or(1)) : std::optional<int>(m_turns.front()));
    draw();
}

void DiscussionTimer::tick()
{
    if (!m_running)
        return;
    if (clock().now() >= m_deadline) {
        m_running = false;
        m_left = 0;
        m_ran_out = true;
        ++m_alarms;
    }
    draw();
    // Kept once a second, so a reload finds the countdown about where it was.
    const std::int64_t second = remaining_ms() / 1000;
    if (second != m_shown_second) {
        m_shown_second = second;
        events().publish(KeptPieceChanged{});
    }
}

void DiscussionTimer::draw()
{
    const bool on = shown();
    if (m_group)
        m_group->set_active(on);
    // The switch says whether the alarm sounds: 提示音 開 until muted.
    if (m_sound_on)
        m_sound_on->set_active(!m_muted);
    if (m_sound_off)
        m_sound_off->set_active(m_muted);
    if (!on)
        return;
    if (m_clock)
        m_clock->set_text(shown_time(remaining_ms()));
    if (m_done)
        m_done->set_active(m_ran_out);
    if (m_speaker_line) {
        m_speaker_line->set_active(m_speaker.has_value());
        if (m_speaker)
            m_speaker_line->set_text("輪到 " + seat_with_name(*m_speaker, seat_name(object(), *m_speaker)) + " 發言");
    }
    if (m_next)
        m_next->set_active(m_choice->per_speaker || !m_turns.empty());
    if (m_pause_caption)
        m_pause_caption->set_text(m_ran_out ? "重新計時" : m_running ? "暫停" : "繼續");
}

void DiscussionTimer::bind_commands(platform::FrameLoop& loop)
{
    loop.bind("pauseTimer", [this](platform::Element&) { pause(); });
    loop.bind("nextSpeaker", [this](platform::Element&) { next(); });
    loop.bind("muteTimer", [this](platform::Element&) { mute(); });
}
}
