// Players get the talk timed: a countdown per speaker or per round of talk,
// chosen at set-up, on the engine's clock, that says when it ran out.
#pragma once

#include "party/kept_file.hpp"
#include "platform/component.hpp"
#include "platform/element.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class FrameLoop;
}

namespace wordmole {

struct RoundKeeping;
struct RoundResuming;

// The timer choice's file name in the data directory (its storage key on the page).
inline constexpr const char* timer_file_name = "Timer.json";

class DiscussionTimer final : public platform::Component {
public:
    // One choice of the set-up's list: its caption, the key it is kept by, and
    // the time of one speaker (per_speaker) or of one round of talk; 0 is off.
    struct Choice {
        std::string_view caption;
        std::string_view key;
        std::int64_t ms = 0;
        bool per_speaker = false;
    };
    static const std::array<Choice, 6> choices;

    void start() override;
    // Binds the commands its buttons carry, as the table gets the part.
    void bind_commands(platform::FrameLoop& loop);
    void update() override;  // keeps the choice once the dropdown shows another

    // Pauses a running countdown, resumes a paused one, or starts one that ran
    // out again from its full time (the command "pauseTimer").
    void pause();
    // Gives the floor to the next living seat with the full time (the command "nextSpeaker").
    void next();
    // A tie's seats (lowest first) get the floor in turn, the first of them now (`restart`) or, for a
    // resumed round, as the kept talk left it; empty: the talk goes back to every seat.
    void give_turns(std::vector<int> seats, bool restart = true);

    // The tone at zero on or off (the command "muteTimer"); kept with the choice.
    void mute();

    const Choice& choice() const { return *m_choice; }
    bool shown() const;
    bool running() const { return m_running; }
    bool ran_out() const { return m_ran_out; }
    std::int64_t remaining_ms() const;
    std::optional<int> speaker() const { return m_speaker; }
    bool muted() const { return m_muted; }
    // How many times a countdown has run out since the game started: the page
    // vibrates and sounds once for each new one.
    int alarms() const { return m_alarms; }

    // `ms` as the countdown shows it, in whole seconds rounded up: "m:ss".
    static std::string shown_time(std::int64_t ms);

private:
    // The setting in its file (discussion_timer_setting.cpp).
    void read_choice();
    void write_choice();
    // The countdown's piece of the kept round (discussion_timer_kept.cpp).
    void keep(const RoundKeeping& keeping) const;
    void resume(const RoundResuming& resuming);

    void begin_talk(std::optional<int> speaker);
    void after_vote();
    std::optional<int> living_from(int seat) const;
    void tick();
    void draw();

    platform::Element* m_dropdown = nullptr;
    platform::Element* m_group = nullptr;
    platform::Element* m_clock = nullptr;
    platform::Element* m_speaker_line = nullptr;
    platform::Element* m_done = nullptr;
    platform::Element* m_pause_caption = nullptr;
    platform::Element* m_next = nullptr;
    platform::Element* m_sound_on = nullptr;
    platform::Element* m_sound_off = nullptr;

    const Choice* m_choice = &choices[0];
    bool m_muted = false;
    KeptFile m_file{timer_file_name};
    bool m_talking = false;  // a discussion is open with this choice timing it
    bool m_running = false;
    bool m_ran_out = false;
    std::int64_t m_deadline = 0;  // the clock's time at zero, while running
    std::int64_t m_left = 0;      // the time left, while not running
    std::optional<int> m_speaker;
    std::optional<int> m_first;  // who the discussion opened with
    std::vector<int> m_turns;    // a tie's seats, which alone get the floor until the next vote
    int m_alarms = 0;
    bool m_resumed = false;  // a resumed discussion keeps the talk it had
    std::int64_t m_shown_second = -1;
};

}
