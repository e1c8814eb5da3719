// Well-formed UTF-8, as every reader and writer of the game's text judges it.
#pragma once

#include <cstddef>

namespace platform {

// The length of the well-formed UTF-8 sequence that starts at `p` (a byte of
// 0x80 or more), or 0 when it is not one: no overlong forms, no surrogates,
// nothing above U+10FFFF.
inline std::size_t utf8_length(const unsigned char* p, const unsigned char* end)
{
    const auto continuation = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    const unsigned char lead = p[0];
    const auto left = end - p;
    if (lead < 0xC2)
        return 0;
    if (lead < 0xE0)
        return left >= 2 && continuation(p[1]) ? 2 : 0;
    if (lead < 0xF0) {
        if (left < 3 || !continuation(p[1]) || !continuation(p[2]))
            return 0;
        if ((lead == 0xE0 && p[1] < 0xA0) || (lead == 0xED && p[1] > 0x9F))
            return 0;
        return 3;
    }
    if (lead < 0xF5) {
        if (left < 4 || !continuation(p[1]) || !continuation(p[2]) || !continuation(p[3]))
            return 0;
        if ((lead == 0xF0 && p[1] < 0x90) || (lead == 0xF4 && p[1] > 0x8F))
            return 0;
        return 4;
    }
    return 0;
}

// The code point of the well-formed sequence of `length` bytes at `p`, as
// utf8_length measured it (1 for a byte below 0x80).
inline char32_t utf8_code_point(const unsigned char* p, std::size_t length)
{
    if (length == 1)
        return p[0];
    char32_t point = p[0] & (0x7F >> length);
    for (std::size_t at = 1; at < length; ++at)
        point = (point << 6) | (p[at] & 0x3F);
    return point;
}
}
