// How the JSON reader reads a number with a fraction and the writer writes one (json.cpp).
#pragma once

#include <string>
#include <string_view>

namespace platform {

// `value` appended as JSON writers commonly write it: the fewest significant
// digits that read back as it (as a float when it is one), fixed notation while
// the point is within 15 places of the digits, ".0" after a whole number,
// exponents of two digits or more.
void append_float(std::string& out, double value);

// `text`, a number as JSON writes it, as the double nearest to it (ties to even, as strtod reads it);
// infinite past the largest double.
double read_float(std::string_view text);

}
