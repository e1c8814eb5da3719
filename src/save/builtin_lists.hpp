// The four word lists fixed in the program, read in pairs: entries 2k and 2k + 1 are pair k.
#pragma once

#include <span>
#include <string_view>

namespace wordmole {

// "puzzle_default_1": everyday classics, 200 pairs.
extern const std::span<const std::string_view, 400> builtin_list_1;
// "puzzle_default_2": harder pairs over wider ground, 200 pairs.
extern const std::span<const std::string_view, 400> builtin_list_2;
// "puzzle_default_3": easier, for families, 100 pairs.
extern const std::span<const std::string_view, 200> builtin_list_3;
// "puzzle_default_4": daily life and places in Taiwan, 100 pairs.
extern const std::span<const std::string_view, 200> builtin_list_4;

}
