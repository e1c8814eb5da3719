// Players get taps that do what they meant: the first tap of a deal shows player 1's word,
// a double tap's tail neither hides the word just shown nor shows the next, 看答案 asks
// for a second tap, and 返回 asks before dropping unsaved edits; other parts decide the
// taps on their own buttons through it.
#pragma once

#include "platform/component.hpp"
#include "platform/element.hpp"
#include "platform/frame_loop.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wordmole {

// What a tap on the page came to. The page reads the values from the game
// (wordmole_tap_outcomes), never a copy of its own.
enum class TapOutcome {
    Ran = 0,         // the button's command ran
    Hidden = 1,      // the button is not on screen; nothing ran
    Ignored = 2,     // taken for the tail of a double tap; nothing ran
    Armed = 3,       // 看答案, 重設存檔 or another button asking twice is armed; nothing ran yet
    Asked = 4,       // 返回 from the editor asks first about unsaved edits, or 儲存 read the list again
    NotAButton = 5,  // the element is not a button; nothing ran
};

// Every outcome by the name the page knows it by, in value order.
inline constexpr std::pair<const char*, TapOutcome> tap_outcomes[] = {
    {"Ran", TapOutcome::Ran},     {"Hidden", TapOutcome::Hidden}, {"Ignored", TapOutcome::Ignored},
    {"Armed", TapOutcome::Armed}, {"Asked", TapOutcome::Asked},   {"NotAButton", TapOutcome::NotAButton},
};

// Taps on the distribution button this soon after a tap that showed or hid a
// word are taken for the same tap: a quick double tap must neither hide the
// word just shown nor show the next one.
inline constexpr std::int64_t double_tap_ms = 600;
// A first tap on 看答案 only arms it; a second tap within this time shows the answer.
inline constexpr std::int64_t answer_arm_ms = 3000;

class TapFilter final : public platform::Component {
public:
    void start() override;

    // A player's tap at the clock's time: pressed through `loop`, unless the
    // filter holds it back.
    TapOutcome tap(platform::FrameLoop& loop, platform::Element& button);

    bool answer_armed() const { return m_armed_at.has_value(); }
    // The editor is on screen with rows that differ from the list as opened, saved or read again.
    bool edits_unsaved() const { return m_in_editor && unsaved_edits(); }

private:
    void press(platform::FrameLoop& loop, platform::Element& button);
    void word_moved(bool by_a_word);
    void arm(std::int64_t now);
    void disarm();
    bool unsaved_edits() const;

    platform::Element* m_show_hide = nullptr;
    platform::Element* m_answer = nullptr;
    platform::Element* m_answer_shown = nullptr;  // Text_answer
    platform::Element* m_leave_editor = nullptr;  // Button_toCustom
    platform::Element* m_armed_line = nullptr;    // its own "再按一次看答案"
    bool m_editor_report = false;                 // whether the scene has the editor's report to ask on

    // When a tap last showed or hid a word; none once anything else has moved the deal on.
    std::optional<std::int64_t> m_moved_at;
    bool m_pressing = false;                 // the filter's own press is running
    bool m_moved_word = false;               // that press showed or hid a word
    std::optional<int> m_hid_nothing;        // that press ran the hide step of this player with no word shown
    std::optional<std::int64_t> m_armed_at;  // when 看答案 was armed
    std::vector<std::pair<std::string, std::string>> m_saved_rows;  // the editor as opened or last saved
    bool m_asked_to_leave = false;
    bool m_in_editor = false;
};

}
