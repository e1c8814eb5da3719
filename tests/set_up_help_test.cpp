// The set-up screen's help for a new table: the line that says what the chosen list holds and how much of it
// is left, and the − / + buttons beside the counts with the number of players they make.
#include "flow/main.hpp"
#include "round/temporality.hpp"
#include "support/save_fixture.hpp"
#include "support/test_game.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using wordmole::testing::TestGame;

namespace {

// The list line as the set-up screen shows it: its text, or "(hidden)".
std::string list_line(TestGame& t)
{
    t.frames(1);
    const auto& label = t.element("Text_listLine");
    // A hidden label's text is left out, so words from an earlier choice cannot pass for what the
    // screen shows.
    return label.visible() ? label.text() : "(hidden)";
}

// Plays one round from the list chosen, to its end, and comes back to set-up.
void play_round(TestGame& t)
{
    t.type("InputField_people", "2");
    t.type("InputField_spy", "1");
    ASSERT_TRUE(t.press("Button_start"));
    t.settle();
    // Writing the control value skips the handing out of words and the votes; the settle after it
    // lets the game come back to the set-up.
    t.game().main().control = "ready";
    t.settle();
}

std::string total_line(TestGame& t)
{
    t.frames(1);
    const auto& label = t.element("Text_countTotal");
    return label.visible() ? label.text() : "(hidden)";
}

}

// One game runs through the table, so each choice also has to replace the line of the choice
// before it. An empty custom list says which list will stand in for it, and a caption that names
// no list hides the line.
TEST(ListLine, NamesEachChoiceWithWhatItHolds)
{
    struct Case {
        const char* caption;
        std::string line;
    };
    const Case cases[] = {
        {"謎組一", "謎組一（食物、用品與職業‧中等）\n還有 200 對沒出過，出完會從頭再來"},
        {"謎組二", "謎組二（自然、人物與節慶‧困難）\n還有 200 對沒出過，出完會從頭再來"},
        {"謎組三", "謎組三（親子‧簡單）\n還有 100 對沒出過，出完會從頭再來"},
        {"謎組四", "謎組四（台灣生活‧中等）\n還有 100 對沒出過，出完會從頭再來"},
        {"自訂二", "自訂二還沒有詞，開局會改用謎組一的詞"},
        {"謎組五", "(hidden)"},
    };
    auto t = TestGame::fresh();
    t->settle();
    EXPECT_EQ(list_line(*t), cases[0].line) << "as the screen first shows";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        t->choose(c.caption);
        EXPECT_EQ(list_line(*t), c.line);
    }
}

TEST(ListLine, TheIntroductionSaysWhatEachBuiltInListHolds)
{
    auto t = TestGame::fresh();
    t->settle();
    EXPECT_EQ(t->element("Text_introductionLists").text(),
              "【題庫】\n謎組一（食物、用品與職業‧中等）\n謎組二（自然、人物與節慶‧困難）\n謎組三（親子‧簡單）\n"
              "謎組四（台灣生活‧中等）\n自訂一到自訂四：你們自己出的題，在開始畫面的「自訂題庫」裡編輯。");
}

TEST(ListLine, CountsThePairsLeftDownToTheRefill)
{
    // The small save's list 1 holds two pairs, its custom list 1 one pair.
    auto t = TestGame::with_save_file(wordmole::testing::small_record_file);
    t->settle();
    EXPECT_EQ(list_line(*t), "謎組一（食物、用品與職業‧中等）\n還有 2 對沒出過，出完會從頭再來");
    play_round(*t);
    EXPECT_EQ(list_line(*t), "謎組一（食物、用品與職業‧中等）\n還有 1 對沒出過，出完會從頭再來");
    play_round(*t);
    // The second round takes the save's last pair, and the line goes from 1 to 200, not to 0: the
    // list has already been refilled, with the built-in 200 pairs and not the two the save began
    // with.
    EXPECT_EQ(list_line(*t), "謎組一（食物、用品與職業‧中等）\n還有 200 對沒出過，出完會從頭再來");

    t->choose("自訂一");
    EXPECT_EQ(list_line(*t), "自訂一：自己出的題，共 1 對");
    play_round(*t);
    EXPECT_EQ(list_line(*t), "自訂一：自己出的題，共 1 對") << "a custom list is never used up";
}

TEST(ListLine, NamesTheListAloneWhenTheSaveCannotBeRead)
{
    auto t = TestGame::with_save_file("not a save");
    t->settle();
    // Reading the log empties it, so what the start logged about the bad save is gone and the last
    // check sees only later lines.
    t->log();
    EXPECT_EQ(list_line(*t), "謎組一（食物、用品與職業‧中等）");
    t->choose("自訂三");
    // With no save to count in, the line gives no number and does not call the custom list empty,
    // as it does for 自訂二 in a new game.
    EXPECT_EQ(list_line(*t), "自訂三：自己出的題");
    EXPECT_EQ(t->log(), std::vector<std::string>{}) << "reading for the line logs nothing";
}

TEST(CountSteps, EachTapWritesTheFieldsTextOneUpOrDown)
{
    struct Case {
        const char* field;
        const char* button;
        const char* before;
        const char* after;
    };
    // An empty field counts as 0, and a step's result is brought into the field's range: at least
    // 2 civilians, 1 spy or 0 whiteboards, at most 99. So -3 goes to -2 and is raised to 0, and
    // 150 goes to 149 and is cut to 99. A minus does not raise a count already below its minimum:
    // 1 civilian stays 1. Text that is not a whole number, such as 2.5, stays as typed.
    const Case cases[] = {
        {"InputField_people", "Button_peopleMore", "", "2"},
        {"InputField_people", "Button_peopleMore", "4", "5"},
        {"InputField_people", "Button_peopleLess", "4", "3"},
        {"InputField_people", "Button_peopleLess", "2", "2"},
        {"InputField_people", "Button_peopleLess", "1", "1"},
        {"InputField_spy", "Button_spyMore", " 2", "3"},
        {"InputField_spy", "Button_spyLess", "1", "1"},
        {"InputField_spy", "Button_spyLess", "0", "0"},
        {"InputField_whiteboard", "Button_whiteboardLess", "0", "0"},
        {"InputField_whiteboard", "Button_whiteboardLess", "", ""},
        {"InputField_whiteboard", "Button_whiteboardMore", "-3", "0"},
        {"InputField_people", "Button_peopleMore", "99", "99"},
        {"InputField_people", "Button_peopleLess", "150", "99"},
        {"InputField_people", "Button_peopleMore", "abc", "abc"},
        {"InputField_spy", "Button_spyMore", "2.5", "2.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << " on \"" << c.before << '"');
        auto t = TestGame::fresh();
        t->settle();
        t->log();
        t->type(c.field, c.before);
        ASSERT_TRUE(t->press(c.button));
        EXPECT_EQ(t->element(c.field).text(), c.after);
        EXPECT_EQ(t->log(), std::vector<std::string>{});
    }
}

TEST(CountSteps, TheSetUpStillChecksTheCountsTheButtonsMade)
{
    auto t = TestGame::fresh();
    t->settle();
    t->log();
    for (const char* button : {"Button_peopleMore", "Button_spyMore", "Button_spyMore"})
        ASSERT_TRUE(t->press(button));
    ASSERT_TRUE(t->press("Button_start"));
    EXPECT_EQ(t->log(), std::vector<std::string>{"人數不合格"}) << "two civilians, two spies";
    // Even the refused start has filled the empty whiteboard field with 0.
    EXPECT_EQ(t->element("InputField_whiteboard").text(), "0");
    ASSERT_TRUE(t->press("Button_spyLess"));
    ASSERT_TRUE(t->press("Button_start"));
    // No frame has run since the press, so the value is still distribute; it becomes distribute_OK
    // once frames have passed.
    EXPECT_EQ(t->game().main().control, "distribute");
    EXPECT_EQ(t->game().round().int_total, 3);
}

TEST(CountSteps, PlusStopsWhereTheThreeCountsMakeTheMostPlayers)
{
    auto t = TestGame::fresh();
    t->settle();
    t->type("InputField_people", "50");
    t->type("InputField_spy", "49");
    // 50 and 49 already make 99, the most players, so each of the three plus buttons leaves its
    // field as it was, the empty one included.
    for (const char* button : {"Button_peopleMore", "Button_spyMore", "Button_whiteboardMore"})
        ASSERT_TRUE(t->press(button));
    EXPECT_EQ(t->element("InputField_people").text(), "50");
    EXPECT_EQ(t->element("InputField_spy").text(), "49");
    EXPECT_EQ(t->element("InputField_whiteboard").text(), "");
    ASSERT_TRUE(t->press("Button_spyLess"));
    ASSERT_TRUE(t->press("Button_whiteboardMore"));
    EXPECT_EQ(t->element("InputField_whiteboard").text(), "1") << "the seat a fewer spy left";
    // With x in it the spy field counts as 0, so 50 + 0 + 1 is below 99 and the plus works. Had it
    // still counted as 48, the table would be full.
    t->type("InputField_spy", "x");
    ASSERT_TRUE(t->press("Button_peopleMore"));
    EXPECT_EQ(t->element("InputField_people").text(), "51") << "a field that holds no count leaves no seat";
}

TEST(CountSteps, TotalFollowsTheFieldsWhileEachHoldsACount)
{
    struct Case {
        const char* people;
        const char* spy;
        const char* whiteboard;
        std::string total;
    };
    // Empty fields count as 0, and the sum may pass the limit the plus buttons keep, so three
    // times 99 shows 297. One field with a letter or a negative number hides the line.
    const Case cases[] = {
        {"", "", "", "共 0 人"},         {"4", "1", "", "共 5 人"},  {"4", "1", "1", "共 6 人"},
        {"99", "99", "99", "共 297 人"}, {"4", "x", "", "(hidden)"}, {"4", "1", "-1", "(hidden)"},
    };
    auto t = TestGame::fresh();
    t->settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.people << '/' << c.spy << '/' << c.whiteboard);
        t->type("InputField_people", c.people);
        t->type("InputField_spy", c.spy);
        t->type("InputField_whiteboard", c.whiteboard);
        EXPECT_EQ(total_line(*t), c.total);
    }
    t->type("InputField_whiteboard", "");
    ASSERT_TRUE(t->press("Button_whiteboardMore"));
    // The fields hold 4, 1 and 1 here. The label is read directly because total_line would run a
    // frame first.
    EXPECT_EQ(t->element("Text_countTotal").text(), "共 6 人") << "at once, without a frame";
}
