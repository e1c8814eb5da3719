// Fresh copies of the built-in word lists, chosen by list key.
#include "save/puzzles.hpp"

#include "save/builtin_lists.hpp"

namespace wordmole {

std::vector<std::string> Puzzles::reset_puzzle(const std::string& part) const {
    std::vector<std::string> result;
    auto fill = [&result](std::span<const std::string_view> list) {
        result = std::vector<std::string>(list.begin(), list.end());
    };
    if (part == "puzzle_default_1") {
        fill(builtin_list_1);
    } else if (part == "puzzle_default_2") {
        fill(builtin_list_2);
    } else if (part == "puzzle_default_3") {
        fill(builtin_list_3);
    } else if (part == "puzzle_default_4") {
        fill(builtin_list_4);
    }
    return result;
}

}
