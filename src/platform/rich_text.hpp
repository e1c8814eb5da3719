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

}
