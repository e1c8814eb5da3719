// What a player's tap comes to, and the times that tell one tap from another.
#pragma once

#include <cstdint>
#include <utility>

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
// A first tap on a button that asks twice (看答案, 結束這局, 重設存檔 and the others)
// only arms it; a second tap within this time runs it.
inline constexpr std::int64_t arm_ms = 3000;
// A tap this soon after the last one on the same button is the tail of a nervous
// double tap, and a tap this soon after the screen changed was aimed at the old one:
// neither is taken, nor is a second tap this soon after an arming.
inline constexpr std::int64_t tap_intent_ms = 300;

}
