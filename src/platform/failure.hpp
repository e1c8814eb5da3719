// The one exception type of the engine layer: a platform call that cannot be carried out.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// Thrown by every failing platform call (bad number, missing file, child index
// out of range, missing element). The frame loop catches it at the boundary of
// each step and command and logs "error: <what()>"; nothing is rolled back.
class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& what) : std::runtime_error(what) {}
};

}
