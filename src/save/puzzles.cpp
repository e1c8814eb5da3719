// Fresh copies of the built-in word lists, chosen by list key.
#include "save/puzzles.hpp"

#include "save/word_lists.hpp"

namespace wordmole {

std::vector<std::string> Puzzles::reset_puzzle(const std::string& part) const
{
    const WordList* list = find_word_list(&WordList::save_key, part);
    if (!list)
        return {};
    return list->builtin_words();
}

}
