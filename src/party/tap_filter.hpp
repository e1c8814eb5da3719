// Players get taps that do what they meant: a double tap's tail never shows the
// next word, 看答案 asks for a second tap, and 返回 asks before dropping unsaved edits.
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
    Armed = 3,       // 看答案 (or another button asking twice) is armed; nothing ran yet
    Asked = 4,       // 返回 from the editor asks first about unsaved edits
    NotAButton = 5,  // the element is not a button; nothing ran
};

// Every outcome by the name the page knows it by, in value order.
inline constexpr std::pair<const char*, TapOutcome> tap_outcomes[] = {
    {"Ran", TapOutcome::Ran},     {"Hidden", TapOutcome::Hidden}, {"Ignored", TapOutcome::Ignored},
    {"Armed", TapOutcome::Armed}, {"Asked", TapOutcome::Asked},   {"NotAButton", TapOutcome::NotAButton},
};

// Taps on the distribution button this soon after a tap that hid a word are
// taken for the same tap: a quick double tap must not show the next word.
inline constexpr std::int64_t hide_guard_ms = 600;
// A first tap on 看答案 only arms it; a second tap within this time shows the answer.
inline constexpr std::int64_t answer_arm_ms = 3000;

class TapFilter final : public platform::Component {
public:
    void start() override;

    // A player's tap at the clock's time: pressed through `loop`, unless the
    // filter holds it back.
    TapOutcome tap(platform::FrameLoop& loop, platform::Element& button);

    bool answer_armed() const { return m_armed_at.has_value(); }

private:
    void arm(std::int64_t now);
    void disarm();
    bool unsaved_edits() const;

    platform::Element* m_show_hide = nullptr;
    platform::Element* m_answer = nullptr;
    platform::Element* m_answer_shown = nullptr;  // Text_answer
    platform::Element* m_leave_editor = nullptr;  // Button_toCustom
    platform::Element* m_armed_line = nullptr;    // its own "再按一次看答案"
    bool m_editor_report = false;                 // whether the scene has the editor's report to ask on

    std::optional<std::int64_t> m_hidden_at;                        // when a tap last hid a word
    bool m_hid_word = false;                                        // the press just run hid a word
    std::optional<std::int64_t> m_armed_at;                         // when 看答案 was armed
    std::vector<std::pair<std::string, std::string>> m_saved_rows;  // the editor as opened or last saved
    bool m_asked_to_leave = false;
};

}
