// How the JSON writer writes a number with a fraction (json.cpp).
#pragma once

#include <string>

namespace platform {

// `value` appended as JSON writers commonly write it: the fewest significant
// digits that read back as it (as a float when it is one), fixed notation while
// the point is within 15 places of the digits, ".0" after a whole number,
// exponents of two digits or more.
void append_float(std::string& out, double value);

}
