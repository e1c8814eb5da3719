// Players get taps that do what they meant: the first tap of a deal shows player 1's word,
// a double tap's tail neither hides the word just shown nor shows the next, 看答案 asks
// for a second tap, and 返回 asks before dropping unsaved edits; other parts decide the
// taps on their own buttons through it.
#pragma once

#include "party/armed_button.hpp"
#include "party/tap_outcome.hpp"
#include "platform/component.hpp"
#include "platform/element.hpp"
#include "platform/frame_loop.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wordmole {

class TapFilter final : public platform::Component {
public:
    void start() override;

    // A player's tap at the clock's time: pressed through `loop`, unless the
    // filter holds it back.
    TapOutcome tap(platform::FrameLoop& loop, platform::Element& button);

    bool answer_armed() const { return m_answer_button.armed(); }
    // The editor is on screen with rows that differ from the list as opened, saved or read again.
    bool edits_unsaved() const { return m_in_editor && unsaved_edits(); }

private:
    void press(platform::FrameLoop& loop, platform::Element& button);
    void word_moved(bool by_a_word);
    bool unsaved_edits() const;

    platform::Element* m_show_hide = nullptr;
    platform::Element* m_answer = nullptr;
    platform::Element* m_answer_shown = nullptr;  // Text_answer
    platform::Element* m_leave_editor = nullptr;  // Button_toCustom
    ArmedButton m_answer_button;                  // 看答案 with its own "再按一次看答案"
    bool m_editor_report = false;                 // whether the scene has the editor's report to ask on

    // When a tap last showed or hid a word; none once anything else has moved the deal on.
    std::optional<std::int64_t> m_moved_at;
    bool m_pressing = false;                  // the filter's own press is running
    bool m_moved_word = false;                // that press showed or hid a word
    std::optional<int> m_hid_nothing;         // that press ran the hide step of this player with no word shown
    std::optional<std::int64_t> m_screen_at;  // when a tap last brought up a new screen
    bool m_tap_moves_screen = false;          // the last command ran from a tap, and no screen came up since
    // The last tap that ran a one-tap action that changes the round, and when.
    const platform::Element* m_last_one_tap = nullptr;
    std::int64_t m_last_one_tap_at = 0;
    std::vector<std::pair<std::string, std::string>> m_saved_rows;  // the editor as opened or last saved
    bool m_asked_to_leave = false;
    bool m_in_editor = false;
};

}
