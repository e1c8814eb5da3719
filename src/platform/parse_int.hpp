// Parsing of the counts and player numbers that players type.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// A signed 32-bit decimal integer: optional surrounding white space, at most one
// leading sign, then ASCII digits only. Anything else, or a value out of range,
// throws Failure.
std::int32_t parse_int32(std::string_view text);

}
