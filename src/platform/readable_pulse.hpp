// Players can always read a blinking prompt: the page draws it no fainter than this floor.
#pragma once

namespace platform {

// The least alpha the page draws a blinking prompt with, so it never fades
// out of reading; the game's own alpha values stay as they are.
inline constexpr double pulse_floor = 0.75;

}
