// Parsing of integers: the counts and player numbers that players type, and the numbers of command lines.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>

namespace platform {

// A signed 32-bit decimal integer: optional surrounding white space, at most one
// leading sign, then ASCII digits only. Anything else, or a value out of range,
// throws Failure.
std::int32_t parse_int32(std::string_view text);

// The whole of `text` as a decimal integer of type T: ASCII digits, with one
// leading '-' for a signed type, nothing before or after. Nothing when it is
// anything else or out of T's range.
template<class T>
std::optional<T> parse_whole(std::string_view text)
{
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

}
