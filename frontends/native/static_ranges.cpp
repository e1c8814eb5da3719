// Which bytes of a body a Range header asks for.
#include "http_text.hpp"
#include "static_files.hpp"

#include <algorithm>
#include <limits>

namespace wordmole {

namespace {

// Decimal digits only, saturating: a number too large for 64 bits is past any file's end anyway.
std::optional<std::uint64_t> parse_position(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
            value = std::numeric_limits<std::uint64_t>::max();
        else
            value = value * 10 + digit;
    }
    return value;
}

}

RangeRequest requested_range(std::string_view range, std::uint64_t size)
{
    using Kind = RangeRequest::Kind;
    range = trim(range);
    const auto equals = range.find('=');
    if (equals == std::string_view::npos || !equals_ignoring_case(trim(range.substr(0, equals)), "bytes"))
        return {};
    const std::string_view byte_ranges = trim(range.substr(equals + 1));
    // Several ranges: the whole body answers them, never more bytes than it has.
    if (byte_ranges.find(',') != std::string_view::npos)
        return {};
    const auto dash = byte_ranges.find('-');
    if (dash == std::string_view::npos)
        return {};
    const std::string_view first_text = trim(byte_ranges.substr(0, dash));
    const std::string_view last_text = trim(byte_ranges.substr(dash + 1));
    if (first_text.empty()) {
        // "-N": the last N bytes.
        const auto suffix = parse_position(last_text);
        if (!suffix)
            return {};
        if (*suffix == 0 || size == 0)
            return {Kind::Unsatisfiable};
        const std::uint64_t length = std::min(*suffix, size);
        return {Kind::Part, size - length, length};
    }
    const auto first = parse_position(first_text);
    if (!first)
        return {};
    std::uint64_t last = std::numeric_limits<std::uint64_t>::max();
    if (!last_text.empty()) {
        const auto given = parse_position(last_text);
        if (!given || *given < *first)
            return {};
        last = *given;
    }
    if (*first >= size)
        return {Kind::Unsatisfiable};
    last = std::min(last, size - 1);
    return {Kind::Part, *first, last - *first + 1};
}

}
