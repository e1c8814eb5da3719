// The title toggle: each press flips the stored setting and shows the title of the value read.
#include "support/test_game.hpp"

#include "flow/main.hpp"
#include "platform/element.hpp"
#include "save/data.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace wordmole {
namespace {

using testing::TestGame;

// Presses the language button and compares the title on screen, the stored language and the log or
// file. The first test toggles a fresh game three times; the others start from hand-written saves,
// holding either English or a language that is neither known word. Together they show that a press
// takes the title from the value it reads and stores the opposite one, and that an unknown value
// is left as it is.
TEST(TitleToggle, FlipsTheSettingAndShowsTheTitleOfTheValueRead)
{
    auto game = TestGame::fresh();
    game->settle();
    EXPECT_EQ(game->game().main().ReadData().language, "Chinese");
    game->log();

    struct Press {
        const char* title;
        const char* stored;
    };
    // The title belongs to the value before the press, not to the one stored by it.
    const Press presses[] = {{"Kestrova", "English"}, {"Tamsk", "Chinese"}, {"Kestrova", "English"}};
    // Each press starts from what the last one stored: Chinese shows Kestrova and stores English,
    // then English shows Tamsk and stores Chinese.
    for (const Press& p : presses) {
        SCOPED_TRACE(p.title);
        ASSERT_TRUE(game->press("Button_language"));
        EXPECT_EQ(game->element("Text_title").text(), p.title);
        EXPECT_EQ(game->game().main().ReadData().language, p.stored);
        EXPECT_EQ(game->log(), std::vector<std::string>{"成功存檔"});
    }
}

TEST(TitleToggle, KeepsTheScenesTitleUntilTheFirstPress)
{
    const std::string file = R"({"version":18,"language":"English",)"
                             R"("puzzle_default_1":["蓮花","菊花"],"puzzle_default_2":["吉他","烏克麗麗"],)"
                             R"("puzzle_default_3":["蛞蝓","蝸牛"],"puzzle_default_4":["圖書館","博物館"],)"
                             R"("puzzle_custom_1":[],"puzzle_custom_2":[],"puzzle_custom_3":[],"puzzle_custom_4":[]})"
                             "\n";
    auto game = TestGame::with_save_file(file);
    const std::string scene_title = game->element("Text_title").text();
    // If a frame picked the title from the stored English, it would have changed by now.
    game->frames(30);
    EXPECT_EQ(game->element("Text_title").text(), scene_title);
    ASSERT_TRUE(game->press("Button_language"));
    EXPECT_EQ(game->element("Text_title").text(), "Tamsk");
    EXPECT_EQ(game->game().main().ReadData().language, "Chinese");
}

TEST(TitleToggle, LeavesASettingThatIsNeitherWordAlone)
{
    // The match is by exact spelling: chinese and ENGLISH differ from the known words in case
    // alone and still count as neither.
    const char* const stored[] = {R"("language":"chinese",)", R"("language":"ENGLISH",)", R"("language":"",)", ""};
    for (const char* language : stored) {
        SCOPED_TRACE(language);
        const std::string file = std::string(R"({"version":18,)") + language
            + R"("puzzle_default_1":["蓮花","菊花"],"puzzle_default_2":["吉他","烏克麗麗"],)"
              R"("puzzle_default_3":["蛞蝓","蝸牛"],"puzzle_default_4":["圖書館","博物館"],)"
              R"("puzzle_custom_1":[],"puzzle_custom_2":[],"puzzle_custom_3":[],"puzzle_custom_4":[]})"
              "\n";
        auto game = TestGame::with_save_file(file);
        game->settle();
        const std::string title = game->element("Text_title").text();
        game->log();
        for (int press = 0; press < 2; ++press)
            ASSERT_TRUE(game->press("Button_language"));
        EXPECT_EQ(game->element("Text_title").text(), title);
        // Compared byte for byte, so a rewrite that normalised the odd value would show.
        EXPECT_EQ(game->save_file(), file);
        const std::vector<std::string> lines = game->log();
        // A rewrite with identical bytes would pass the comparison above; the absence of the save
        // line rules it out.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "成功存檔"), 0);
    }
}

}
}
