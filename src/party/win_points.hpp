// The points a win is worth: each side's chance of winning a deal, and the points that make
// every seat's expectation about even whatever its role.
#pragma once

#include "round/set_up.hpp"

#include <array>

namespace wordmole {

// The scoring rule, said once: what each seat of the winning side gets, by the role that won
// (civilian, spy, blank), in a round of the `dealt` counts. Every seat of that side counts, voted
// out or not. A side scores the more the less it wins by chance: with every vote falling on a
// living seat at random, each seat's points to expect per round come out within a fifth of one
// another, whatever the seat's role, up to `most_win_points` a win. `guess_right` is the chance
// that a blank voted out of an undecided round names the word (0 without the house rule).
std::array<int, 3> win_points(const Counts& dealt, double guess_right);
inline constexpr int most_win_points = 30;
// What the points assume of a blank's guess under the house rule: right half the time.
inline constexpr double blank_guess_right = 0.5;

// Each side's chance of winning a round of the `dealt` counts (by role: civilian, spy, blank)
// when every vote falls on a living seat at random, and a blank voted out of an undecided round
// names the word with the chance `guess_right`.
std::array<double, 3> chance_of_winning(const Counts& dealt, double guess_right);

}
