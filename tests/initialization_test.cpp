// Start-up: the save file is created on the first run and raised to the current version on later ones.
#include "save/data_codec.hpp"
#include "save/initialization.hpp"
#include "save/puzzles.hpp"
#include "save/word_lists.hpp"
#include "support/save_fixture.hpp"
#include "support/test_game.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace wordmole {
namespace {

using testing::file_of;
using testing::small_record;
using testing::TestGame;

// Starts whole games on a prepared save file, or on none, and compares the bytes of the file
// afterwards, the log and the record that initialization keeps. A missing file is created from the
// built-in lists; an older one is upgraded by its version, then lists of odd length are refilled;
// an unreadable one is left alone. The kept record is the one that was read, before upgrade and
// mending, so those tests compare it with the old record and the file with the new one.
TEST(Initialization, CreatesTheSaveFileOnTheFirstRun)
{
    auto game = TestGame::fresh();
    Puzzles& puzzles = game->game().puzzles();

    const std::string file = game->save_file();
    const Data data = decode_data(file);

    EXPECT_EQ(data.version, 18);
    EXPECT_EQ(data.language, "Chinese");
    EXPECT_EQ(data.puzzle_default_1, puzzles.reset_puzzle("puzzle_default_1"));
    EXPECT_EQ(data.puzzle_default_2, puzzles.reset_puzzle("puzzle_default_2"));
    EXPECT_EQ(data.puzzle_default_3, puzzles.reset_puzzle("puzzle_default_3"));
    EXPECT_EQ(data.puzzle_default_4, puzzles.reset_puzzle("puzzle_default_4"));
    // The lists above are compared with what reset_puzzle returns, so these fixed sizes catch a
    // built-in list that is itself too short. The two words of a pair are neighbours: 400 entries
    // make 200 pairs.
    EXPECT_EQ(data.puzzle_default_1.size(), 400u);
    EXPECT_EQ(data.puzzle_default_2.size(), 400u);
    EXPECT_EQ(data.puzzle_default_3.size(), 200u);
    EXPECT_EQ(data.puzzle_default_4.size(), 200u);
    const std::vector<std::string> empty_pairs(90, "");
    EXPECT_EQ(data.puzzle_custom_1, empty_pairs);
    EXPECT_EQ(data.puzzle_custom_2, empty_pairs);
    EXPECT_EQ(data.puzzle_custom_3, empty_pairs);
    EXPECT_EQ(data.puzzle_custom_4, empty_pairs);

    // One line, no byte-order mark, one line feed at the end.
    EXPECT_EQ(file.front(), '{');
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 1);
    EXPECT_EQ(file.back(), '\n');
    EXPECT_EQ(game->log(), std::vector<std::string>{"初始存檔完成"});
    // A new file needs no upgrade, so here the kept record and the file agree.
    EXPECT_EQ(game->game().initialization().data, data);
}

TEST(Initialization, RaisesAnOlderFileByItsVersion)
{
    struct Case {
        int version;
        bool upgraded;
        bool fresh_list_3;
        bool fresh_list_4;
    };
    // Each limit is tried from both sides: below 18 the file is upgraded, below 16 list 4 is also
    // renewed, and below 14 list 3 as well. So 15 renews only list 4, while 13 renews both.
    // Version 19 is newer than the current one and stays as it is.
    const Case cases[] = {
        {19, false, false, false}, {18, false, false, false}, {17, true, false, false}, {16, true, false, false},
        {15, true, false, true},   {14, true, false, true},   {13, true, true, true},   {0, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // Consumed built-in lists, a stored custom pair and another title setting.
        Data before = small_record();
        before.version = c.version;
        before.language = "English";
        // Entries 2 and 3 are the second pair of the list; the upgrade has to carry the player's
        // own words over.
        before.puzzle_custom_4.at(2) = "牙刷";
        before.puzzle_custom_4.at(3) = "牙膏";
        const std::string file = file_of(before);

        auto game = TestGame::with_save_file(file);
        Puzzles& puzzles = game->game().puzzles();

        // Holds for upgraded files too: the kept record still has the old version and lists, and
        // only the file has the new ones.
        EXPECT_EQ(game->game().initialization().data, before);
        if (!c.upgraded) {
            EXPECT_EQ(game->save_file(), file);
            EXPECT_EQ(game->log(), std::vector<std::string>{});
            continue;
        }
        // Starting from a copy means that whatever is not changed below, such as the language, the
        // custom pairs and lists 1 and 2, must come through the upgrade unchanged.
        Data expected = before;
        expected.version = 18;
        if (c.fresh_list_3)
            expected.puzzle_default_3 = puzzles.reset_puzzle("puzzle_default_3");
        if (c.fresh_list_4)
            expected.puzzle_default_4 = puzzles.reset_puzzle("puzzle_default_4");
        EXPECT_EQ(game->save_file(), file_of(expected));
        EXPECT_EQ(game->log(), std::vector<std::string>{"更新後重新存檔完成"});
    }
}

TEST(Initialization, MendsABuiltInListOfOddLength)
{
    // A kill between the two words of a pair, in a build that wrote them
    // apart, left lists of odd length; the upgrade still runs first.
    const std::string mended = "題庫長度不對，已從內建題庫重新補滿：";
    struct Case {
        const char* name;
        int version;
        std::vector<std::string> torn;  // keys of the lists one word short
        std::vector<std::string> log;
    };
    // Mending does not depend on the version: 18 and 19 get no upgrade but are still mended, with
    // one log line for each list. In the last case the upgrade has already replaced the torn list
    // 4 with a full one, so no mending line follows.
    const Case cases[] = {
        {"list 1", 18, {"puzzle_default_1"}, {mended + "puzzle_default_1"}},
        {"lists 2 and 4",
         18,
         {"puzzle_default_2", "puzzle_default_4"},
         {mended + "puzzle_default_2", mended + "puzzle_default_4"}},
        {"list 3 of a newer build", 19, {"puzzle_default_3"}, {mended + "puzzle_default_3"}},
        {"list 1, upgraded", 15, {"puzzle_default_1"}, {"更新後重新存檔完成", mended + "puzzle_default_1"}},
        {"list 4, renewed by the upgrade", 15, {"puzzle_default_4"}, {"更新後重新存檔完成"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Data before = small_record();
        before.version = c.version;
        before.puzzle_custom_2.at(0) = "牙刷";
        before.puzzle_custom_2.at(1) = "牙膏";
        // The table entry for a key holds a pointer to the matching Data member, which picks the
        // list inside this record. One extra word makes its length odd.
        for (const std::string& key : c.torn)
            (before.*find_word_list(&WordList::save_key, key)->member).push_back("小精靈");

        auto game = TestGame::with_save_file(file_of(before));
        Puzzles& puzzles = game->game().puzzles();

        Data expected = before;
        // Version 15 rises to 18, but 19 stays 19: mending a newer file must not lower its
        // version.
        expected.version = std::max(c.version, 18);
        for (const std::string& key : c.torn)
            expected.*find_word_list(&WordList::save_key, key)->member = puzzles.reset_puzzle(key);
        // The upgrade renews list 4 from version 15 even when the torn list is another one.
        if (c.version < 16)
            expected.puzzle_default_4 = puzzles.reset_puzzle("puzzle_default_4");
        EXPECT_EQ(game->save_file(), file_of(expected));
        EXPECT_EQ(game->log(), c.log);
        // The kept record still contains the odd list; the refilled one is found only in the file.
        EXPECT_EQ(game->game().initialization().data, before);
    }
}

TEST(Initialization, LeavesAFileItCannotReadUntouched)
{
    // The parser's own account follows "not valid JSON: "; the rest are whole lines.
    const std::string not_json = "error: the save file is not valid JSON: ";
    struct Case {
        std::string file;
        std::string failure;  // how the line starts
    };
    // The last case passes a length because a string built from a plain literal would stop at the
    // NUL: the object takes 14 bytes, and the NUL is the fifteenth.
    const Case cases[] = {
        {"\n", not_json},
        {"not JSON", not_json},
        {"\xef\xbb\xbf", not_json},
        {R"({"version":15,"language":"Chinese")", not_json},
        {"[15]\n", "error: the save file does not hold a JSON object"},
        {R"({"version":"15"})", "error: \"version\" in the save file has the wrong type"},
        {std::string("{\"version\":15}\0", 15), "error: the save file is not valid JSON: it holds a NUL byte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto game = TestGame::with_save_file(c.file);

        // The file must stay byte for byte the same: creating a new save here would overwrite
        // whatever could still be recovered by hand.
        EXPECT_EQ(game->save_file(), c.file);
        EXPECT_EQ(game->game().initialization().data, std::nullopt);
        const std::vector<std::string> log = game->log();
        // An ASSERT, because front() on an empty log would be undefined.
        ASSERT_EQ(log.size(), 1u);
        // Only the start of the line is compared, since the JSON parser's own wording follows it
        // in some cases.
        EXPECT_EQ(log.front().substr(0, c.failure.size()), c.failure) << log.front();
    }
}

}
}
