// The save record: everything the game keeps across restarts, one JSON file.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace wordmole {

// Fields in the order of the keys in Data.json.
struct Data {
    int version = 0;                       // format version; this build writes 18
    std::optional<std::string> language;   // title setting, "Chinese" or "English"; unset in a new record
    std::vector<std::string> puzzle_default_1;  // built-in list 1 minus the pairs consumed so far
    std::vector<std::string> puzzle_default_2;
    std::vector<std::string> puzzle_default_3;
    std::vector<std::string> puzzle_default_4;
    std::vector<std::string> puzzle_custom_1;   // 90 entries; "" where no word is stored
    std::vector<std::string> puzzle_custom_2;
    std::vector<std::string> puzzle_custom_3;
    std::vector<std::string> puzzle_custom_4;

    friend bool operator==(const Data&, const Data&) = default;
};

}
