// The custom-list editor: opening a list fills its rows, saving stores each full row as its pair.
#include "support/test_game.hpp"

#include "flow/main.hpp"
#include "flow/text_control.hpp"
#include "platform/element.hpp"
#include "round/temporality.hpp"
#include "save/data.hpp"
#include "save/word_lists.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wordmole {
namespace {

using testing::TestGame;

// The tests take this as both the number of editor rows and the number of pairs in a stored list,
// so a full list holds 2 * 45 = 90 entries. The first test checks it against the scene and against
// custom_list_pairs.
constexpr int rows_in_scene = 45;

// Joins the entries into a JSON array by hand: only entries after the first get a leading comma,
// and an empty vector gives "[]". Nothing is escaped, so an entry must not hold a quote, a
// backslash or a control character.
std::string json_list(const std::vector<std::string>& entries)
{
    std::string text = "[";
    for (std::size_t i = 0; i < entries.size(); ++i)
        text += (i ? ",\"" : "\"") + entries[i] + "\"";
    return text + "]";
}

// Every pair of custom list k stored as "k-r甲" and "k-r乙", so each opening shows
// which list and which pair landed in which row.
std::vector<std::string> numbered_list(int k)
{
    std::vector<std::string> entries;
    for (int r = 0; r < rows_in_scene; ++r) {
        entries.push_back(std::to_string(k) + "-" + std::to_string(r) + "甲");
        entries.push_back(std::to_string(k) + "-" + std::to_string(r) + "乙");
    }
    return entries;
}

// Builds the text of a save file in which the list at index k becomes puzzle_custom_(k+1). Lists
// that are not passed get no key at all, while an empty one is written as "[]".
std::string save_file_with(const std::vector<std::vector<std::string>>& custom_lists)
{
    // This fixed part ends without a comma or a closing brace, because each custom list brings its
    // own leading comma and the return adds the brace.
    std::string text = R"({"version":18,"language":"Chinese",)"
                       R"("puzzle_default_1":["蓮花","菊花"],"puzzle_default_2":["吉他","烏克麗麗"],)"
                       R"("puzzle_default_3":["蛞蝓","蝸牛"],"puzzle_default_4":["圖書館","博物館"])";
    for (std::size_t k = 0; k < custom_lists.size(); ++k)
        text += ",\"puzzle_custom_" + std::to_string(k + 1) + "\":" + json_list(custom_lists[k]);
    return text + "}\n";
}

// The element whose children are the rows. It is also the one that moves at an opening, so the
// position checks read it.
platform::Element& rows(TestGame& game)
{
    return game.element("Object_customing").child(1).child(0);
}

// Column 0 holds the first word of the pair and column 1 the second, which are entries 2 * row and
// 2 * row + 1 of the stored list.
platform::Element& field(TestGame& game, int row, int column)
{
    return rows(game).child(row).child(column);
}

// The custom-list menu, from the set-up screen as a player reaches it.
void open_menu(TestGame& game)
{
    game.settle();
    ASSERT_TRUE(game.press("Button_option"));
    game.settle();
}

// Expects the menu to be showing. Settling carries the control from "customing" to "customing_OK",
// after which the fields can be read or typed into. A failed ASSERT leaves only this helper, not
// the test that called it.
void open_list(TestGame& game, const char* button)
{
    ASSERT_TRUE(game.press(button));
    game.settle();
}

// The log expected after `count` rows were saved: the same line once per row. It is compared with
// the whole log, so an extra line fails too.
std::vector<std::string> saved_lines(int count)
{
    return std::vector<std::string>(count, "成功存檔");
}

TEST(CustomEditor, OpensEachListWithItsCaptionKeyAndPairs)
{
    auto game = TestGame::with_save_file(
        save_file_with({numbered_list(1), numbered_list(2), numbered_list(3), numbered_list(4)}));
    // Has to hold before the loops below, which reach for every row by its index.
    ASSERT_EQ(rows(*game).child_count(), rows_in_scene);
    // A new record holds one empty pair per row of the scene's editor.
    EXPECT_EQ(rows(*game).child_count(), custom_list_pairs);
    struct Case {
        const char* button;
        const char* key;
        const char* caption;
        int list;
    };
    // Each opening after the first overwrites every row of the one before.
    const Case cases[] = {
        {"Button_custom1", "custom1", "自訂一", 1},
        {"Button_custom2", "custom2", "自訂二", 2},
        {"Button_custom4", "custom4", "自訂四", 4},
        {"Button_custom3", "custom3", "自訂三", 3},
    };
    open_menu(*game);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(game->press(c.button));
        // The press alone only starts the opening. The control reads "customing" until the game
        // has settled, and "customing_OK" from then on.
        EXPECT_EQ(game->game().main().control, "customing");
        game->settle();
        EXPECT_EQ(game->game().main().control, "customing_OK");
        EXPECT_EQ(game->game().round().customPart, c.key);
        EXPECT_EQ(game->element("Text_customingPart").text(), c.caption);
        const std::vector<std::string> expected = numbered_list(c.list);
        for (int r = 0; r < rows_in_scene; ++r) {
            SCOPED_TRACE(r);
            // For list 2 and row 3 these are entries 6 and 7, "2-3甲" and "2-3乙", so a wrong list,
            // row or column shows in the text itself.
            EXPECT_EQ(field(*game, r, 0).text(), expected.at(2 * r));
            EXPECT_EQ(field(*game, r, 1).text(), expected.at(2 * r + 1));
            // What a player sees is the field's label.
            EXPECT_EQ(field(*game, r, 1).child(0).text(), expected.at(2 * r + 1));
        }
        // Goes back to the menu, where the next list's button can be pressed.
        ASSERT_TRUE(game->press("Button_toCustom"));
        game->settle();
    }
    EXPECT_EQ(game->log(), std::vector<std::string>{});
}

// The name of the pressed button picks the list. With any other name the editor still opens and
// its rows still move, but the caption, customPart and the fields stay as the opening before left
// them.
TEST(CustomEditor, ButtonOfAnotherNameOpensTheEditorButFillsNothing)
{
    auto game = TestGame::with_save_file(
        save_file_with({numbered_list(1), numbered_list(2), numbered_list(3), numbered_list(4)}));
    open_menu(*game);
    open_list(*game, "Button_custom2");
    // An unsaved word as a marker: if the list were filled in again, this field would read "2-3甲".
    field(*game, 3, 0).set_text("未存的詞");
    // Taken after the first opening has moved the rows, so the check below measures the second
    // opening alone.
    const platform::Vec3 before = rows(*game).position();
    ASSERT_TRUE(game->press("Button_toCustom"));
    game->settle();

    // Calls the handler directly with a button of the wrong name as its sender, which pressing one
    // of the list buttons could not do.
    ASSERT_TRUE(game->game().call("goToCustoming", &game->element("Button_toReady")));
    EXPECT_EQ(game->game().main().control, "customing");
    game->settle();
    EXPECT_EQ(game->game().main().control, "customing_OK");
    EXPECT_EQ(game->game().round().customPart, "custom2");
    EXPECT_EQ(game->element("Text_customingPart").text(), "自訂二");
    EXPECT_EQ(field(*game, 3, 0).text(), "未存的詞");
    EXPECT_EQ(field(*game, 3, 1).text(), "2-3乙");
    EXPECT_EQ(rows(*game).position(), before + platform::Vec3({0, -4500, 0}));
    EXPECT_EQ(game->log(), std::vector<std::string>{});
}

// Each opening shifts the rows by -4500 from where they are, and going back to the menu does not
// undo it. Two openings therefore add up to -9000, whichever lists they show.
TEST(CustomEditor, MovesTheRowsFurtherDownAtEveryOpening)
{
    auto game = TestGame::fresh();
    const platform::Vec3 start = rows(*game).position();
    open_menu(*game);
    open_list(*game, "Button_custom1");
    ASSERT_TRUE(game->press("Button_toCustom"));
    game->settle();
    open_list(*game, "Button_custom4");
    EXPECT_EQ(rows(*game).position(), start + platform::Vec3({0, -9000, 0}));
}

// Compares the whole record before and after, so the test fails if a save touches another pair,
// another list or any other field.
TEST(CustomEditor, SavesEachFullRowIntoItsOwnPairOfTheOpenList)
{
    auto game = TestGame::fresh();
    open_menu(*game);
    open_list(*game, "Button_custom3");
    const Data before = game->game().main().ReadData();
    // Reading the log also empties it, so the later check sees only the lines of the save.
    game->log();
    struct Row {
        int row;
        const char* people;
        const char* spy;
    };
    // The first row, one in the middle and the last. Row 44 goes to entries 88 and 89, the end of
    // a list of 90.
    const Row typed[] = {{0, "火鍋", "麻辣燙"}, {7, "貓", "老虎"}, {44, "咖啡", "奶茶"}};
    for (const Row& row : typed) {
        field(*game, row.row, 0).set_text(row.people);
        field(*game, row.row, 1).set_text(row.spy);
    }
    ASSERT_TRUE(game->press("Button_save"));

    // Not batched: one full save, and one log line, per row.
    EXPECT_EQ(game->log(), saved_lines(3));
    Data expected = before;
    for (const Row& row : typed) {
        expected.puzzle_custom_3.at(2 * row.row) = row.people;
        expected.puzzle_custom_3.at(2 * row.row + 1) = row.spy;
    }
    EXPECT_EQ(game->game().main().ReadData(), expected);
    EXPECT_EQ(game->game().main().control, "customing_OK");
}

// A row is stored only when both of its words are there. The three cases leave out both, the
// second and the first; each must leave the log empty and the file unchanged to the byte.
TEST(CustomEditor, SavesNoRowThatLacksAWord)
{
    struct Case {
        const char* people;
        const char* spy;
    };
    const Case cases[] = {{"", ""}, {"火鍋", ""}, {"", "麻辣燙"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << '"' << c.people << "\" / \"" << c.spy << '"');
        // A new game for each case, so no word typed in one case can complete the pair of the
        // next.
        auto game = TestGame::fresh();
        open_menu(*game);
        open_list(*game, "Button_custom1");
        const std::string before = game->save_file();
        game->log();
        field(*game, 12, 0).set_text(c.people);
        field(*game, 12, 1).set_text(c.spy);
        ASSERT_TRUE(game->press("Button_save"));
        EXPECT_EQ(game->log(), std::vector<std::string>{});
        EXPECT_EQ(game->save_file(), before);
    }
}

// Emptying a row does not delete its pair: saving skips the row as incomplete, the stored words
// stay, and the next opening puts them back into the fields.
TEST(CustomEditor, ClearedPairStaysStoredAndShowsAgain)
{
    auto game = TestGame::fresh();
    open_menu(*game);
    open_list(*game, "Button_custom2");
    field(*game, 5, 0).set_text("掃把");
    field(*game, 5, 1).set_text("拖把");
    ASSERT_TRUE(game->press("Button_save"));
    const std::string saved = game->save_file();

    field(*game, 5, 0).set_text("");
    field(*game, 5, 1).set_text("");
    // Drops the line of the first save, so an empty log below means the second save stored
    // nothing.
    game->log();
    ASSERT_TRUE(game->press("Button_save"));
    EXPECT_EQ(game->log(), std::vector<std::string>{});
    EXPECT_EQ(game->save_file(), saved);

    ASSERT_TRUE(game->press("Button_toCustom"));
    game->settle();
    open_list(*game, "Button_custom2");
    EXPECT_EQ(field(*game, 5, 0).text(), "掃把");
    EXPECT_EQ(field(*game, 5, 1).text(), "拖把");
}

TEST(CustomEditor, ShortStoredListStopsTheFillingAtTheMissingEntry)
{
    // Three entries: row 0 gets its pair, row 1 only its first word.
    auto game = TestGame::with_save_file(save_file_with({{"甲", "乙", "丙"}, {}, {}, {}}));
    open_menu(*game);
    // Old text in fields that the short list cannot reach, put there before the opening. That it
    // survives shows that filling stopped, rather than going on with empty words.
    field(*game, 1, 1).set_text("舊的");
    field(*game, 2, 0).set_text("也舊");
    const platform::Vec3 before = rows(*game).position();
    game->log();
    open_list(*game, "Button_custom1");

    EXPECT_EQ(game->game().main().control, "customing_OK");
    EXPECT_EQ(game->game().round().customPart, "custom1");
    EXPECT_EQ(field(*game, 0, 0).text(), "甲");
    EXPECT_EQ(field(*game, 0, 1).text(), "乙");
    EXPECT_EQ(field(*game, 1, 0).text(), "丙");
    EXPECT_EQ(field(*game, 1, 1).text(), "舊的");
    EXPECT_EQ(field(*game, 2, 0).text(), "也舊");
    // A complete opening would have moved the rows by -4500. The missing entry ends the handler
    // before that step, though the control still gets to "customing_OK".
    EXPECT_EQ(rows(*game).position(), before);
    const std::vector<std::string> lines = game->log();
    // Entry 3, the second word of row 1, is the one missing.
    EXPECT_EQ(lines,
              std::vector<std::string>{"error: vector::_M_range_check: __n (which is 3) >= this->size() (which is 3)"});
}

}
}
