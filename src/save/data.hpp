// The save record: everything the game keeps across restarts, one JSON file.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace wordmole {

// The format version this build writes.
inline constexpr int newest_version = 18;

// Fields in the order of the keys in Data.json; the lists' keys and order are
// those of word_lists (save/word_lists.hpp).
struct Data {
    int version = 0;                            // format version; this build writes newest_version
    std::optional<std::string> language;        // title setting, "Chinese" or "English"; unset in a new record
    std::vector<std::string> puzzle_default_1;  // built-in list 1 minus the pairs consumed so far
    std::vector<std::string> puzzle_default_2;
    std::vector<std::string> puzzle_default_3;
    std::vector<std::string> puzzle_default_4;
    std::vector<std::string> puzzle_custom_1;  // 90 entries; "" where no word is stored
    std::vector<std::string> puzzle_custom_2;
    std::vector<std::string> puzzle_custom_3;
    std::vector<std::string> puzzle_custom_4;

    friend bool operator==(const Data&, const Data&) = default;
};

}
