// The word lists, one row each: every other place that names a list reads it from here.
#pragma once

#include "save/data.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wordmole {

// Pairs of a custom list: one per row of the editor.
inline constexpr int custom_list_pairs = 45;

struct WordList {
    std::string_view caption;   // the dropdown's caption that picks it for a round
    std::string_view key;       // the key commands name it by; a custom list's editor button is "Button_" + key
    std::string_view save_key;  // its key in Data.json
    std::vector<std::string> Data::*member;
    // The words a built-in list starts from, each ended by a line feed, read in
    // pairs: words 2k and 2k + 1 are pair k. Empty for a custom list, which
    // starts as empty pairs.
    std::string_view builtin;
    // A record of an older format version gets the full built-in list afresh
    // (the version that brought or rewrote the list); nothing: never.
    std::optional<int> renewed_below;
    // What a built-in list holds and how hard it plays, as the set-up screen names it; empty for a custom list.
    std::string_view theme = {};

    bool custom() const { return builtin.empty(); }
    // The built-in words, one entry each.
    std::vector<std::string> builtin_words() const;
};

// Every list, in the order of Data's members, which is the order of the keys in Data.json.
extern const std::span<const WordList> word_lists;

// The row whose `field` (caption, key or save_key) is `value`; nullptr when there is none.
const WordList* find_word_list(std::string_view WordList::*field, std::string_view value);

}
