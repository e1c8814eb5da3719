// Start-up: the save file is created on the first run and raised to the current version on later ones.
#include "save/data_codec.hpp"
#include "save/initialization.hpp"
#include "save/puzzles.hpp"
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
    const Case cases[] = {
        {19, false, false, false},
        {18, false, false, false},
        {17, true, false, false},
        {16, true, false, false},
        {15, true, false, true},
        {14, true, false, true},
        {13, true, true, true},
        {0, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // Consumed built-in lists, a stored custom pair and another title setting.
        Data before = small_record();
        before.version = c.version;
        before.language = "English";
        before.puzzle_custom_4.at(2) = "牙刷";
        before.puzzle_custom_4.at(3) = "牙膏";
        const std::string file = file_of(before);

        auto game = TestGame::with_save_file(file);
        Puzzles& puzzles = game->game().puzzles();

        EXPECT_EQ(game->game().initialization().data, before);
        if (!c.upgraded) {
            EXPECT_EQ(game->save_file(), file);
            EXPECT_EQ(game->log(), std::vector<std::string>{});
            continue;
        }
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

TEST(Initialization, LeavesAFileItCannotReadUntouched)
{
    const std::string files[] = {
        "\n",
        "not JSON",
        "\xef\xbb\xbf",
        R"({"version":15,"language":"Chinese")",
        "[15]\n",
        R"({"version":"15"})",
        std::string("{\"version\":15}\0", 15),
    };
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        auto game = TestGame::with_save_file(file);

        EXPECT_EQ(game->save_file(), file);
        EXPECT_EQ(game->game().initialization().data, std::nullopt);
        const std::vector<std::string> log = game->log();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log.front().rfind("error: ", 0), 0u) << log.front();
    }
}

}
}
