// Strict 32-bit integer parsing.
#include "platform/parse_int.hpp"

#include "platform/failure.hpp"

#include <string>

namespace platform {

namespace {

// Trims white space from both ends, drops one leading '+', and leaves the check of digits and
// range to parse_whole, whose empty result becomes a Failure.
bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}

std::int32_t parse_int32(std::string_view text)
{
    std::string_view rest = text;
    while (!rest.empty() && is_space(rest.front()))
        rest.remove_prefix(1);
    while (!rest.empty() && is_space(rest.back()))
        rest.remove_suffix(1);
    // from_chars takes '-' but not '+'; accept one '+' the way common parsers do.
    if (!rest.empty() && rest.front() == '+' && rest.size() > 1 && rest[1] != '-' && rest[1] != '+')
        rest.remove_prefix(1);
    // Blank input arrives here as an empty view and "+-5" still has its '+', so parse_whole
    // refuses both.
    const std::optional<std::int32_t> value = parse_whole<std::int32_t>(rest);
    if (!value)
        throw Failure("not a 32-bit integer: \"" + std::string(text) + "\"");
    return *value;
}

}
