// Rich text: a label's text split into runs of plain text and colour.
#pragma once

#include "platform/geometry.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct TextRun {
    std::string text;
    std::optional<Color> color;  // nothing: the label's own colour

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits `text` at the colour tags "<color=#RRGGBBAA>" and "</color>". Tags
// nest; a closing tag returns to the colour outside it. Everything that is not
// a well-formed colour tag, including a stray closing tag, is plain text:
// front ends show runs as text, never as markup.
std::vector<TextRun> rich_text_runs(std::string_view text);

// `text` as a label shows it exactly as typed, wherever it stands in the
// label's text: the "<" that begins what would be read as a colour tag gets a
// word joiner (U+2060, invisible) after it, so none is read as one.
std::string literal_text(std::string_view text);

// A word (typed, or from a list) as it can stand inside a label's text and
// still reach no further than itself: its colour tags are closed at its end, a
// closing tag it did not open is shown as text, every colour it opens is drawn
// opaque (a word is there to be read) or, too dark to read on the game's dark
// screens even so, not at all, and what could join the text around it into a
// tag is shown as text. A word of balanced, opaque tags (the built-in
// lists' eggs) comes back as it is.
std::string embedded_word(std::string_view word);
}
