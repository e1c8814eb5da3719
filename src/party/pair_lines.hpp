// A pasted list read line by line into pairs, and pairs written back as such a text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wordmole {

// What a pasted text holds: each line's pair, the lines that are not one, and whether it was cut short.
struct PairLines {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::vector<int> bad_lines;  // counted from 1
    int lines_read = 0;
    bool cut = false;  // lines past the bounds were not read
};
// A paste is read up to this many lines and bytes: 45 pairs fit with room for blank lines and headers.
inline constexpr int paste_max_lines = 200;
inline constexpr std::size_t paste_max_bytes = 16384;

// One pair a line, its two words apart by a tab, a comma (half or full width), a slash or spaces,
// tried in that order; a blank line is skipped.
PairLines read_pair_lines(std::string_view text);
// The line under the field: how many pairs the text holds and which lines are not one.
std::string pair_lines_preview(const PairLines& read);
// The pairs as a text read_pair_lines reads back: one a line, the words apart by a tab.
std::string pair_lines_text(const std::vector<std::pair<std::string, std::string>>& pairs);

}
