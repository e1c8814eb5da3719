// Well-formed UTF-8, as every reader and writer of the game's text judges it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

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

// The next code point of `text` at `at`, moving `at` past it; nothing for a
// byte that starts no well-formed sequence (`at` moves past that byte alone).
inline std::optional<char32_t> utf8_next(std::string_view text, std::size_t& at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + at;
    const std::size_t length = *p < 0x80 ? 1 : utf8_length(p, p + (text.size() - at));
    if (length == 0) {
        ++at;
        return std::nullopt;
    }
    at += length;
    return utf8_code_point(p, length);
}

// `code` (a scalar value) appended to `out` in UTF-8.
inline void utf8_append(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}
}
