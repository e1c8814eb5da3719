// Tests of the built-in word lists: their keys, sizes and fixed pairs, and the rules every word keeps.
#include "save/puzzles.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using wordmole::Puzzles;
using WordList = std::vector<std::string>;

// Fetches each built-in word list through Puzzles and compares it with expectations written out
// here. A list is a flat vector in which entries 2k and 2k+1 form pair k, and most tests walk it
// in those steps. The helpers strip easter-egg markup, decode UTF-8 and name a place in a list, so
// that rules about words apply to what a player reads. Tests that search for exceptions collect
// every find and compare the whole collection with the known ones, so a new exception and a
// vanished one both fail. No test depends on another having run.
struct BuiltInList {
    const char* key;
    std::size_t entries;
};

// The order matters: an entry's position here is the list index that where(), the easter-egg set
// and the per-list flags below count by. Sizes count words, not pairs, so 400 entries are pairs 0
// to 199.
const BuiltInList built_in_lists[] = {
    {"puzzle_default_1", 400},
    {"puzzle_default_2", 400},
    {"puzzle_default_3", 200},
    {"puzzle_default_4", 200},
};

// Builds a new Puzzles for the call, so a test never works on an object that another test has
// used.
WordList list_of(const std::string& key)
{
    return Puzzles{}.reset_puzzle(key);
}

// Together these two strings are the exact frame of an egg, byte for byte: 17 bytes before the
// word and 16 after it, since each of the two Chinese characters takes three bytes in UTF-8.
const std::string egg_open = "<color=#BD12EEFF>";
const std::string egg_close = "(彩蛋)</color>";

std::string egg(const std::string& word)
{
    return egg_open + word + egg_close;
}

// Looks only for the start of a tag, anywhere in the entry. An egg with damaged markup therefore
// still counts as an egg, and shown_word then answers nothing for it instead of passing it off as
// a plain word.
bool looks_like_egg(const std::string& entry)
{
    return entry.find("<color") != std::string::npos;
}

// The word a player reads: the entry itself, or the word inside an easter egg's markup.
std::optional<std::string> shown_word(const std::string& entry)
{
    if (!looks_like_egg(entry))
        return entry;
    // The strict comparison refuses a frame with no word in it. It also keeps the subtraction
    // below from wrapping around when an entry is shorter than the frame.
    const bool framed = entry.size() > egg_open.size() + egg_close.size() && entry.starts_with(egg_open)
        && entry.ends_with(egg_close);
    if (!framed)
        return std::nullopt;
    // For egg("臥底"), 39 bytes long, this takes 39 - 17 - 16 = 6 bytes from offset 17: the two
    // characters of the word.
    return entry.substr(egg_open.size(), entry.size() - egg_open.size() - egg_close.size());
}

// Unicode code points of UTF-8 text; nothing for malformed text.
std::optional<std::u32string> code_points(const std::string& text)
{
    std::u32string result;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the first byte give the length of the sequence. A continuation byte
        // (0x80 to 0xBF) in this place matches no case and yields 0, which is refused below.
        const std::size_t length = lead < 0x80 ? 1
            : (lead >> 5) == 0x6               ? 2
            : (lead >> 4) == 0xE               ? 3
            : (lead >> 3) == 0x1E              ? 4
                                               : 0;
        // The second check comes before any later byte is read, so a sequence cut off by the end
        // of the text is refused and not read past the end.
        if (length == 0 || i + length > text.size())
            return std::nullopt;
        // The mask keeps the payload bits of the first byte: 0x1F, 0x0F or 0x07 for two, three or
        // four bytes. For 龍 (E9 BE 8D) it leaves 9; the loop then makes 0x27E and finally 0x9F8D.
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 0x2)
                return std::nullopt;
            point = (point << 6) | (next & 0x3F);
        }
        // Indexed by sequence length, the least code point that needs that many bytes. It catches
        // overlong forms: C0 AF decodes to 0x2F, below 0x80, and is refused. The surrogate range
        // is refused as well.
        const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (point < smallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return std::nullopt;
        result.push_back(point);
        i += length;
    }
    return result;
}

// Punctuation, the ideographic space and full-width letters fall outside these ranges, so a word
// containing one fails the character check.
bool is_han(char32_t c)
{
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x20000 && c <= 0x3FFFF);
}
bool is_ascii_letter_or_digit(char32_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A pair with its words in order, and the same pair with its words sorted.
using Pair = std::pair<std::string, std::string>;
// Uses at(), so a pair number beyond the list throws instead of reading outside it. Pair 14 is
// entries 28 and 29.
Pair pair_at(const WordList& list, std::size_t k)
{
    return {list.at(2 * k), list.at(2 * k + 1)};
}
// Orders the words by their bytes, which has no meaning for a reader but gives a pair and its
// reverse the same value, fit for comparing and for use as a map key.
Pair unordered(Pair p)
{
    if (p.second < p.first)
        std::swap(p.first, p.second);
    return p;
}

// Takes a zero-based list index and prints it one higher, to match the number in the key; the pair
// number stays zero-based. where(3, 27) gives "list 4 pair 27". Tests below compare these strings
// exactly, so a change of format means changing their expectations.
std::string where(std::size_t list, std::size_t pair)
{
    return "list " + std::to_string(list + 1) + " pair " + std::to_string(pair);
}

TEST(ResetPuzzle, GivesEachBuiltInListAtItsSize)
{
    for (const auto& list : built_in_lists) {
        SCOPED_TRACE(list.key);
        EXPECT_EQ(list_of(list.key).size(), list.entries);
    }
}

TEST(ResetPuzzle, KeepsTheTellingPairsAtTheirPlaces)
{
    struct Case {
        const char* key;
        std::size_t pair;
        std::string first;
        std::string second;
    };
    // Some rows tie in with later tests: 棒球 and 壘球 at 147 and 180 are a known repeat, as are pairs
    // 5 and 11 of the third list, and 項鍊 with 項圈 is the pair two lists share in reverse.
    const Case cases[] = {
        {"puzzle_default_1", 1, "蓮花", "菊花"},
        {"puzzle_default_1", 2, "懷錶", "手錶"},
        {"puzzle_default_1", 14, "滑鼠", "老鼠"},
        {"puzzle_default_1", 18, "冷氣", "暖氣"},
        {"puzzle_default_1", 19, "冷氣", "冰箱"},
        {"puzzle_default_1", 79, egg("臥底"), egg("平民")},
        {"puzzle_default_1", 147, "棒球", "壘球"},
        {"puzzle_default_1", 180, "棒球", "壘球"},
        {"puzzle_default_1", 199, "三明治", "御飯糰"},
        {"puzzle_default_2", 0, "昨天", "明天"},
        {"puzzle_default_2", 1, "吉他", "烏克麗麗"},
        {"puzzle_default_2", 8, "木頭", "石頭"},
        {"puzzle_default_2", 31, "扳手", "榔頭"},
        {"puzzle_default_2", 78, "項鍊", "項圈"},
        {"puzzle_default_2", 160, egg("爆炸"), egg("化學")},
        {"puzzle_default_2", 198, "鯊魚", "鯨魚"},
        {"puzzle_default_2", 199, "望遠鏡", "放大鏡"},
        {"puzzle_default_3", 1, "摩天輪", "旋轉木馬"},
        {"puzzle_default_3", 5, "鋼琴", "大提琴"},
        {"puzzle_default_3", 10, "項圈", "項鍊"},
        {"puzzle_default_3", 11, "鋼琴", "大提琴"},
        {"puzzle_default_3", 14, "蛞蝓", "蝸牛"},
        {"puzzle_default_3", 15, "蝸牛", "烏龜"},
        {"puzzle_default_3", 41, egg("煉金術師"), egg("化學家")},
        {"puzzle_default_3", 99, "公雞", "孔雀"},
        {"puzzle_default_4", 0, "圖書館", "博物館"},
        {"puzzle_default_4", 1, "鯨魚", "海豚"},
        {"puzzle_default_4", 23, "花椰菜", "高麗菜"},
        {"puzzle_default_4", 27, egg("白板加油"), egg("白板加油")},
        {"puzzle_default_4", 92, "掃把", "拖把"},
        {"puzzle_default_4", 93, "掃把", "畚箕"},
        {"puzzle_default_4", 99, "面試", "採訪"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " pair " << c.pair);
        const WordList list = list_of(c.key);
        // Stops the test before the unchecked indexing below could leave the list. Pair 199 needs
        // entry 399, the last of 400.
        ASSERT_LT(2 * c.pair + 1, list.size());
        EXPECT_EQ(list[2 * c.pair], c.first);
        EXPECT_EQ(list[2 * c.pair + 1], c.second);
    }
}

TEST(ResetPuzzle, MarksExactlyTheSixEasterEggPairs)
{
    // Each element is a zero-based list index and a pair number, so {0, 79} is pair 79 of
    // puzzle_default_1.
    const std::set<std::pair<std::size_t, std::size_t>> egg_pairs
        = {{0, 79}, {0, 105}, {1, 160}, {1, 194}, {2, 41}, {3, 27}};
    for (std::size_t l = 0; l < std::size(built_in_lists); ++l) {
        const WordList list = list_of(built_in_lists[l].key);
        // Written as 2 * k + 1 < size, the condition holds for an empty list too, where size() - 1
        // would wrap around.
        for (std::size_t k = 0; 2 * k + 1 < list.size(); ++k) {
            SCOPED_TRACE(where(l, k));
            const bool expected = egg_pairs.contains({l, k});
            // Both words are held to the same expectation, so a pair with only one word marked
            // fails.
            for (const auto& entry : {list[2 * k], list[2 * k + 1]}) {
                EXPECT_EQ(looks_like_egg(entry), expected) << entry;
                EXPECT_TRUE(shown_word(entry).has_value()) << "malformed markup: " << entry;
            }
        }
    }
}

TEST(ResetPuzzle, HandsOutANewListOnEveryCall)
{
    const Puzzles puzzles;
    for (const auto& list : built_in_lists) {
        SCOPED_TRACE(list.key);
        WordList first = puzzles.reset_puzzle(list.key);
        const WordList second = puzzles.reset_puzzle(list.key);
        EXPECT_EQ(first, second);
        // Copied before the erase, which removes this very entry from the list.
        const std::string first_word = first.at(0);
        // Changes both the length and the content of one list; neither change may show in the
        // second list or in one fetched afterwards.
        first.erase(first.begin(), first.begin() + 2);
        first.at(0) = "changed";
        EXPECT_EQ(second.size(), list.entries);
        EXPECT_EQ(second.at(0), first_word);
        EXPECT_EQ(puzzles.reset_puzzle(list.key), second);
    }
}

TEST(ResetPuzzle, GivesTheEmptyListForAnyOtherKey)
{
    // Mostly near misses: other letter case, a missing prefix, a number just outside 1 to 4, a
    // stray space, an extra digit. Together they require the whole key to match exactly.
    const char* keys[] = {"default_3",
                          "Puzzle_default_3",
                          "puzzle_Default_3",
                          "PUZZLE_DEFAULT_3",
                          "puzzle_default_5",
                          "puzzle_default_0",
                          "puzzle_default_",
                          "puzzle_default_3 ",
                          " puzzle_default_3",
                          "puzzle_default_31",
                          "custom3",
                          "謎組三",
                          ""};
    for (const char* key : keys) {
        // The quotes make a leading or trailing space visible in a failure message.
        SCOPED_TRACE(testing::Message() << '"' << key << '"');
        EXPECT_EQ(list_of(key), WordList{});
    }
}

TEST(BuiltInLists, HoldWordsOfOneToNineCharacters)
{
    std::set<std::string> one_character;
    for (std::size_t l = 0; l < std::size(built_in_lists); ++l) {
        const WordList list = list_of(built_in_lists[l].key);
        for (std::size_t i = 0; i < list.size(); ++i) {
            SCOPED_TRACE(testing::Message() << where(l, i / 2) << ": \"" << list[i] << '"');
            const auto word = shown_word(list[i]);
            ASSERT_TRUE(word.has_value());
            // Length is counted in characters, as nine Chinese characters can take 27 bytes or
            // more.
            const auto points = code_points(*word);
            ASSERT_TRUE(points.has_value()) << "not UTF-8";
            EXPECT_GE(points->size(), 1u);
            EXPECT_LE(points->size(), 9u);
            if (points->size() == 1)
                one_character.insert(*word);
            for (const char32_t c : *points) {
                // The space is allowed here because one entry has one; the next test holds the
                // lists to that single entry.
                EXPECT_TRUE(is_han(c) || is_ascii_letter_or_digit(c) || c == U' ')
                    << "character U+" << std::hex << static_cast<unsigned>(c);
            }
        }
    }
    // A single character such as 龍 stands as a word of its own.
    EXPECT_TRUE(one_character.contains("龍")) << testing::PrintToString(one_character);
}

TEST(BuiltInLists, HoldExactlyOneEntryWithASpace)
{
    std::vector<std::string> with_space;
    for (const auto& key : built_in_lists) {
        for (const auto& entry : list_of(key.key)) {
            // Searches the raw entry, which is sound because the egg markup itself contains no
            // space. An entry counts once however many spaces it has.
            if (entry.find(' ') != std::string::npos)
                with_space.push_back(entry);
        }
    }
    EXPECT_EQ(with_space.size(), 1u) << testing::PrintToString(with_space);
}

TEST(BuiltInLists, PairTwoDifferentWordsSaveTheBlanksEasterEgg)
{
    std::vector<std::string> equal_pairs;
    for (std::size_t l = 0; l < std::size(built_in_lists); ++l) {
        const WordList list = list_of(built_in_lists[l].key);
        for (std::size_t k = 0; 2 * k + 1 < list.size(); ++k) {
            if (list[2 * k] == list[2 * k + 1])
                equal_pairs.push_back(where(l, k));
        }
    }
    EXPECT_EQ(equal_pairs, std::vector<std::string>{"list 4 pair 27"});
}

// A word inside its partner ("眼鏡" in "隱形眼鏡") gives the pair away at the first description.
TEST(BuiltInLists, PairNoWordThatHoldsTheOther)
{
    std::vector<std::string> found;
    for (std::size_t l = 0; l < std::size(built_in_lists); ++l) {
        const WordList list = list_of(built_in_lists[l].key);
        for (std::size_t k = 0; 2 * k + 1 < list.size(); ++k) {
            // Compares the words without their markup: inside the frames, a shorter word followed
            // by its closing part would not be found in a longer one.
            const auto first = shown_word(list[2 * k]);
            const auto second = shown_word(list[2 * k + 1]);
            ASSERT_TRUE(first && second) << where(l, k);
            // Equal words contain each other, so they are left out here; the test above accounts
            // for them.
            if (*first != *second
                && (first->find(*second) != std::string::npos || second->find(*first) != std::string::npos))
                found.push_back(where(l, k) + ": " + *first + " / " + *second);
        }
    }
    EXPECT_EQ(found, std::vector<std::string>{});
}

TEST(BuiltInLists, RepeatNoPairWithinAListButTheTwoKnownOnes)
{
    // Word order does not make a new pair: a reversed pair counts as a repeat.
    std::vector<std::string> repeats;
    for (std::size_t l = 0; l < std::size(built_in_lists); ++l) {
        const WordList list = list_of(built_in_lists[l].key);
        // Starts empty for each list, so only repeats within one list are found.
        std::map<Pair, std::size_t> first_seen;
        for (std::size_t k = 0; 2 * k + 1 < list.size(); ++k) {
            // When the key is already present, emplace changes nothing and returns the earlier
            // element. At pair 180 of the first list it hands back 147, which gives "list 1 pair
            // 147 = 180".
            const auto [it, added] = first_seen.emplace(unordered(pair_at(list, k)), k);
            if (!added)
                repeats.push_back(where(l, it->second) + " = " + std::to_string(k));
        }
    }
    EXPECT_EQ(repeats, (std::vector<std::string>{"list 1 pair 147 = 180", "list 3 pair 5 = 11"}));
}

TEST(BuiltInLists, ShareNoPairBetweenListsButOneReversed)
{
    std::vector<std::string> shared_in_order;
    std::vector<std::string> shared_reversed;
    for (std::size_t a = 0; a < std::size(built_in_lists); ++a) {
        const WordList first = list_of(built_in_lists[a].key);
        // Starting at a + 1 compares every two lists once and never a list with itself.
        for (std::size_t b = a + 1; b < std::size(built_in_lists); ++b) {
            const WordList second = list_of(built_in_lists[b].key);
            for (std::size_t i = 0; 2 * i + 1 < first.size(); ++i) {
                for (std::size_t j = 0; 2 * j + 1 < second.size(); ++j) {
                    const Pair p = pair_at(first, i);
                    const Pair q = pair_at(second, j);
                    const std::string found = where(a, i) + " / " + where(b, j);
                    // The exact match has to be tested first, because two identical pairs are also
                    // equal once sorted and would otherwise be reported as reversed.
                    if (p == q)
                        shared_in_order.push_back(found);
                    else if (unordered(p) == unordered(q))
                        shared_reversed.push_back(found);
                }
            }
        }
    }
    EXPECT_EQ(shared_in_order, std::vector<std::string>{});
    EXPECT_EQ(shared_reversed, std::vector<std::string>{"list 2 pair 78 / list 3 pair 10"});
}

TEST(BuiltInLists, CarryTheRecurringWordsInTheirLists)
{
    struct Case {
        std::string word;
        // One flag per list, in the order of built_in_lists.
        std::vector<bool> in_list;
    };
    const Case cases[] = {
        {"老鼠", {true, true, false, true}},
        {"鯨魚", {false, true, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        std::vector<bool> found;
        for (const auto& list : built_in_lists) {
            const WordList words = list_of(list.key);
            // Compares whole entries, so a word that is merely part of a longer entry, or framed
            // as an egg, does not count.
            found.push_back(std::ranges::find(words, c.word) != words.end());
        }
        EXPECT_EQ(found, c.in_list);
    }
}

// Characters that OpenCC's Simplified-to-Traditional table maps only to other
// forms, never to themselves: those are Simplified forms no Taiwanese text uses.
// Lines read "simplified<TAB>traditional traditional ...".
std::set<char32_t> simplified_only_characters(const std::string& path)
{
    std::ifstream file(path);
    // An unreadable table must not pass for an empty one: with an empty set, no word could ever be
    // found at fault.
    if (!file)
        throw std::runtime_error("cannot read " + path);
    std::set<char32_t> result;
    std::string line;
    while (std::getline(file, line)) {
        const auto tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        const auto from = code_points(line.substr(0, tab));
        const auto to = code_points(line.substr(tab + 1));
        // Skips lines that are not valid UTF-8 and those whose left side is more than a single
        // character.
        if (!from || !to || from->size() != 1)
            continue;
        // The right side is searched as one string, separating spaces included. A character listed
        // among its own traditional forms is left out of the set.
        if (to->find(from->front()) == std::u32string::npos)
            result.insert(from->front());
    }
    return result;
}

TEST(BuiltInLists, UseNoSimplifiedOnlyCharacter)
{
#ifndef WORDMOLE_OPENCC_TABLE
    // Fails rather than skips, so a build without the table cannot look as if the words had been
    // checked.
    FAIL() << "opencc_dict or STCharacters.ocd2 was not found when the build was configured: "
              "install opencc (scripts/setup) and configure again";
#else
    const auto simplified = simplified_only_characters(WORDMOLE_OPENCC_TABLE);
    // Guards against a table read wrongly: 们 and 来 are Simplified-only, 台 is not.
    ASSERT_TRUE(simplified.contains(U'们'));
    ASSERT_TRUE(simplified.contains(U'来'));
    // Covers the opposite mistake to the two lines above: a set that takes in every character of
    // the left column would contain 台 and flag proper words.
    ASSERT_FALSE(simplified.contains(U'台'));
    std::vector<std::string> found;
    for (std::size_t l = 0; l < std::size(built_in_lists); ++l) {
        const WordList list = list_of(built_in_lists[l].key);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto points = code_points(list[i]);
            ASSERT_TRUE(points.has_value()) << list[i];
            if (std::ranges::any_of(*points, [&](char32_t c) { return simplified.contains(c); })) {
                // Adds an entry once, however many of its characters are in the set. i / 2 turns
                // the entry index into its pair number: entries 54 and 55 both belong to pair 27.
                found.push_back(where(l, i / 2) + ": " + list[i]);
            }
        }
    }
    EXPECT_EQ(found, std::vector<std::string>{});
#endif
}

}
