// The built-in word lists. Not built yet.
#include "save/puzzles.hpp"

namespace wordmole {

std::vector<std::string> Puzzles::reset_puzzle(const std::string&) const { return {}; }

}
