// Colour tag parsing for text labels.
#include "platform/rich_text.hpp"

#include "platform/hex_digit.hpp"

#include <vector>

namespace platform {

namespace {

// Splits tagged text into runs of one colour in a single pass from left to right. Plain characters
// gather in a buffer; a recognised tag first flushes it under the colour on top of a stack, then
// pushes or pops. Malformed tags, and closing tags with nothing open, stay in the text.
constexpr std::string_view open_prefix = "<color=#";
constexpr std::string_view close_tag = "</color>";
// Eight hex digits and the '>' follow the prefix: 8 + 8 + 1 = 17 characters.
constexpr std::size_t open_length = open_prefix.size() + 8 + 1;

// The colour of an opening tag at the start of `text`, if there is one.
std::optional<Color> opening_tag(std::string_view text)
{
    if (text.size() < open_length || !text.starts_with(open_prefix) || text[open_length - 1] != '>')
        return std::nullopt;
    float channels[4];
    for (int i = 0; i < 4; ++i) {
        const int high = hex_digit_value(text[open_prefix.size() + 2 * i]);
        const int low = hex_digit_value(text[open_prefix.size() + 2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

}

std::vector<TextRun> rich_text_runs(std::string_view text)
{
    std::vector<TextRun> runs;
    std::vector<Color> open;
    std::string current;
    auto flush = [&] {
        if (current.empty())
            return;
        std::optional<Color> color;
        if (!open.empty())
            color = open.back();
        // Merging equal neighbours keeps a tag pair around nothing from splitting a run.
        if (!runs.empty() && runs.back().color == color)
            runs.back().text += current;
        else
            runs.push_back({std::move(current), color});
        current.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const std::string_view rest = text.substr(i);
        if (rest[0] == '<') {
            if (auto color = opening_tag(rest)) {
                // Must come before the push, or the text ahead of the tag would take the new
                // colour.
                flush();
                open.push_back(*color);
                i += open_length;
                continue;
            }
            if (rest.starts_with(close_tag) && !open.empty()) {
                flush();
                open.pop_back();
                i += close_tag.size();
                continue;
            }
        }
        current += rest[0];
        ++i;
    }
    // Text after an unclosed tag still gets that tag's colour here.
    flush();
    return runs;
}

namespace {

constexpr std::string_view word_joiner = "\u2060";

// Whether a word drawn opaque in `color` reads on the game's dark screens: about
// 3:1 against them, with a square for the sRGB curve. The game's own colours
// (the roles', the eggs') all do.
bool readable(const Color& color)
{
    return 0.2126f * color.r * color.r + 0.7152f * color.g * color.g + 0.0722f * color.b * color.b >= 0.1f;
}

// Whether `rest` (from a "<") could be, or could become with text after it, a colour tag.
bool could_be_tag(std::string_view rest)
{
    const auto begins = [&rest](std::string_view tag) {
        return rest.starts_with(tag.substr(0, 2)) && (rest.starts_with(tag) || tag.starts_with(rest));
    };
    return begins(open_prefix) || begins(close_tag);
}

}

std::string literal_text(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        shown += text[at];
        if (text[at] == '<' && could_be_tag(text.substr(at)))
            shown += word_joiner;
    }
    return shown;
}

std::string embedded_word(std::string_view word)
{
    std::string shown;
    shown.reserve(word.size() + 16);
    std::vector<bool> open;  // per tag the word opened and has not closed: whether it is drawn
    for (std::size_t at = 0; at < word.size();) {
        const std::string_view rest = word.substr(at);
        if (rest[0] != '<') {
            shown += rest[0];
            ++at;
            continue;
        }
        if (const std::optional<Color> color = opening_tag(rest)) {
            // The colour as written, made opaque; one too dark to read leaves the word in the colour around it.
            open.push_back(readable(*color));
            if (open.back()) {
                shown += rest.substr(0, open_length - 3);
                shown += "FF>";
            }
            at += open_length;
            continue;
        }
        if (rest.starts_with(close_tag) && !open.empty()) {
            if (open.back())
                shown += close_tag;
            open.pop_back();
            at += close_tag.size();
            continue;
        }
        shown += '<';
        if (could_be_tag(rest))
            shown += word_joiner;
        ++at;
    }
    for (const bool drawn : open) {
        if (drawn)
            shown += close_tag;
    }
    return shown;
}
}
