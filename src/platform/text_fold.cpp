// Typed text folded for comparison.
#include "platform/text_fold.hpp"

#include "platform/utf8.hpp"

#include <optional>

namespace platform {

namespace {

bool is_space(char32_t c)
{
    // Tab to carriage return takes in line feed, so a line break folds like a space.
    return c == U' ' || (c >= U'\t' && c <= U'\r');
}

}

char32_t half_width(char32_t c)
{
    // These repeat ASCII "!" to "~" in the same order, 0xfee0 higher: 0xff21 becomes 0x41, "A".
    if (c >= 0xff01 && c <= 0xff5e)
        return c - 0xfee0;
    switch (c) {
    case 0x3000:
    case 0x00a0:
        return U' ';
    case 0xffe0:
        return 0xa2;
    case 0xffe1:
        return 0xa3;
    case 0xffe2:
        return 0xac;
    case 0xffe4:
        return 0xa6;
    case 0xffe5:
        return 0xa5;
    case 0xffe6:
        return 0x20a9;
    }
    return c;
}

std::string folded(std::string_view text)
{
    std::string out;
    bool space_pending = false;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t from = at;
        const std::optional<char32_t> read = utf8_next(text, at);
        if (!read) {
            out.append(text.substr(from, at - from));
            continue;
        }
        // Width comes first, so the tests below also catch an ideographic space and a full-width
        // capital.
        char32_t c = half_width(*read);
        if (is_space(c)) {
            // Only noted here and written before a later character, so trailing spaces vanish;
            // while `out` is empty, leading ones do too.
            space_pending = !out.empty();
            continue;
        }
        if (space_pending)
            out += ' ';
        space_pending = false;
        if (c >= U'A' && c <= U'Z')
            c = c - U'A' + U'a';
        utf8_append(out, c);
    }
    return out;
}

}
