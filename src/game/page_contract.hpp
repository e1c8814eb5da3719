// What the page relies on, stated by the game once: the tap outcomes, the change
// bits of a frame's changes, and the scene elements the page handles by name.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {
class Scene;
}

namespace wordmole {

// wordmole_back's answer on a screen where back is not the game's (the set-up screen).
inline constexpr int back_leaves = -1;

// The bits of wordmole_cues: a word shown or hidden (a light touch), a countdown
// run out (a vibration), and the tone that goes with it unless muted.
inline constexpr int cue_touch = 1;
inline constexpr int cue_alarm = 2;
inline constexpr int cue_tone = 4;

// What the direct words' fields are read as, before their placeholder: the caption above them
// without its aside.
inline constexpr const char* direct_words_name = "或自己出題";

// One JSON object: "tap" (outcome name to value), "changes" (change name to
// bit), "elements" (each page job to the scene object names it handles) and
// "back" (what wordmole_back answers besides a tap outcome), "cues" (what the page
// plays for each cue bit) and "names" (the spoken names the page builds).
const std::string& page_contract_json();
// The same text as the web module holds it, written when it was built
// (tools/contract_text.cpp); only the web module defines it.
std::string_view page_contract_text();

// The scene's switches, in pre-order: each button styled "switch", with the child label styled
// "switch-state on" that shows exactly while it is on ("elements"' "switches"). Throws
// platform::Failure for a switch without exactly one such label, or with one that has no name.
std::vector<std::pair<std::string, std::string>> page_switches(const platform::Scene& scene);

// Every scene object name "elements" holds, for checking them against the scene.
std::vector<std::string> page_element_names();

}
