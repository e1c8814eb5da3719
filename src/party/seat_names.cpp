// What a typed name is kept as: cut between what shows as one character, never inside one.
#include "party/seat_names.hpp"

#include "platform/utf8.hpp"

namespace wordmole {

namespace {

constexpr char32_t zero_width_joiner = 0x200D;

// Never part of a name: controls and line breaks, the characters that turn the
// direction of the text after them ("2號 \u202E明小" would read backwards to
// the end of the line), and the invisible ones.
bool dropped(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x180E || (c >= 0x200B && c <= 0x200F)
        || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

// Joins the character before it into one: combining marks, variation
// selectors, skin tones, and the tags of a subdivision's flag.
bool extends(char32_t c)
{
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF)
        || (c >= 0x20D0 && c <= 0x20FF) || (c >= 0x302A && c <= 0x302F) || (c >= 0x3099 && c <= 0x309A)
        || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F) || (c >= 0x1F3FB && c <= 0x1F3FF)
        || (c >= 0xE0020 && c <= 0xE007F) || (c >= 0xE0100 && c <= 0xE01EF);
}

bool regional_indicator(char32_t c)
{
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

// The pictographs a joiner makes one emoji of (family, professions, flags).
bool pictograph(char32_t c)
{
    return (c >= 0x1F000 && c <= 0x1FAFF && !regional_indicator(c) && !(c >= 0x1F3FB && c <= 0x1F3FF))
        || (c >= 0x2300 && c <= 0x23FF) || (c >= 0x2600 && c <= 0x27BF) || (c >= 0x2B00 && c <= 0x2BFF) || c == 0x00A9
        || c == 0x00AE || c == 0x203C || c == 0x2049 || c == 0x2122 || c == 0x2139 || (c >= 0x2194 && c <= 0x21AA)
        || c == 0x3030 || c == 0x303D || c == 0x3297 || c == 0x3299;
}

}

std::string clean_name(std::string_view typed)
{
    std::string kept;
    int points = 0;             // code points kept
    std::size_t character = 0;  // where the last character in `kept` starts
    int character_points = 0;
    bool emoji = false;   // that character is a pictograph with its marks
    bool joined = false;  // it ends with a joiner that takes the next pictograph in
    int indicators = 0;   // the regional indicators it holds
    const auto* p = reinterpret_cast<const unsigned char*>(typed.data());
    const auto* const end = p + typed.size();
    while (p < end && points <= name_length) {
        const std::size_t length = *p < 0x80 ? 1 : platform::utf8_length(p, end);
        if (length == 0) {
            ++p;  // not UTF-8: no character at all
            continue;
        }
        const char32_t c = platform::utf8_code_point(p, length);
        const std::string_view bytes(reinterpret_cast<const char*>(p), length);
        p += length;
        if (c == zero_width_joiner) {
            // Kept only between two pictographs: anywhere else it joins nothing that shows.
            const std::size_t next = p < end ? platform::utf8_length(p, end) : 0;
            if (emoji && !joined && next > 0 && pictograph(platform::utf8_code_point(p, next))
                && character_points + 2 <= name_length) {
                kept += bytes;
                ++points;
                ++character_points;
                joined = true;
            }
            continue;
        }
        if (dropped(c))
            continue;
        const bool joins = !kept.empty()
            && (joined || extends(c) || (regional_indicator(c) && indicators == 1 && character_points == 1));
        if (joins) {
            // One character is never longer than a whole name: marks piled beyond that go.
            if (character_points >= name_length)
                continue;
            joined = false;
        } else {
            if (kept.empty() && (c == ' ' || c == 0x3000))
                continue;
            if (points >= name_length)
                break;
            character = kept.size();
            character_points = 0;
            emoji = pictograph(c);
            joined = false;
            indicators = 0;
        }
        kept += bytes;
        ++points;
        ++character_points;
        if (regional_indicator(c))
            ++indicators;
    }
    // The last character only partly within the length goes whole.
    if (points > name_length)
        kept.resize(character);
    // Trailing spaces: the cut may have left some, or the name ended with them.
    for (;;) {
        if (!kept.empty() && kept.back() == ' ')
            kept.pop_back();
        else if (kept.size() >= 3 && kept.ends_with("\u3000"))
            kept.resize(kept.size() - 3);
        else
            break;
    }
    return kept;
}

}
