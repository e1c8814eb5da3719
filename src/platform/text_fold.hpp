// Typed text as two entries are compared: what a phone keyboard may type in
// another width or case counts as the same.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The half-width form a phone keyboard may give instead: full-width ASCII, the
// ideographic and no-break spaces, the full-width currency and sign forms. Han
// characters have no second width and stay as they are.
char32_t half_width(char32_t c);

// `text` as an entry is compared: ends trimmed, runs of spaces made one, the
// half-width form of every character, ASCII letters made small. Ill-formed
// UTF-8 stays as it is.
std::string folded(std::string_view text);

}
