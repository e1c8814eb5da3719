// Settling a tie (the tied seats speak again, seat by seat on the timer, and nothing is counted
// until a vote is) and a second look at one's own word (only seats still in, the deal's word and
// its double-tap guard, told back in the recap, hidden again after a reload).
#include "driver.hpp"
#include "flow/main.hpp"
#include "party/tap_filter.hpp"
#include "platform/rich_text.hpp"
#include "platform/storage.hpp"
#include "round/temporality.hpp"
#include "support/round_fixture.hpp"
#include "support/test_game.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

using wordmole::TapOutcome;
using wordmole::testing::discussion_with_deal;
using wordmole::testing::TestGame;
using wordmole::testing::vote;

namespace {

using namespace wordmole::testing::roles;

// Plays ties and second looks through the same buttons a table would use, then checks texts,
// visibility and the round's order. Most tests begin in the discussion with a known deal, where
// seat n is index n - 1 of the order. The seat buttons serve three purposes, picking tied seats,
// picking who looks again, and filling the vote field, so the tests check that one use does not
// leak into another. The last test drives two drivers in turn over one data directory to cover a
// reload.
void tie(TestGame& t, const std::vector<int>& seats)
{
    // A failed ASSERT_TRUE returns from this helper only; the calling test carries on with the
    // failure recorded.
    ASSERT_TRUE(t.press("Button_tie"));
    for (int seat : seats)
        ASSERT_TRUE(t.press("Button_voteSeat" + std::to_string(seat)));
    ASSERT_TRUE(t.press("Button_tieDone"));
}

std::string plain(const std::string& text)
{
    // Joining the text of the runs lets a test compare the words alone, whatever markup surrounds
    // them.
    std::string all;
    for (const auto& run : platform::rich_text_runs(text))
        all += run.text;
    return all;
}

}

TEST(TieVote, PickedSeatsAreToldToSpeakAgainAndNothingIsCountedUntilTheVote)
{
    auto t = discussion_with_deal({C, C, S, C, W}, {.names = {{3, "小明"}}});
    // A copy, not a reference, so the later comparison can show that declaring the tie put nobody
    // out.
    const auto order = t->game().round().order;
    ASSERT_TRUE(t->press("Button_tie"));
    // Seat buttons toggle while choosing; a single seat is no tie.
    for (const char* seat : {"Button_voteSeat5", "Button_voteSeat1", "Button_voteSeat1"})
        ASSERT_TRUE(t->press(seat));
    // Seat 5 is on, seat 1 went on and off again, so one pick is left and the tie cannot be
    // finished yet.
    EXPECT_FALSE(t->element("Button_tieDone").visible());
    ASSERT_TRUE(t->press("Button_voteSeat3"));
    EXPECT_EQ(t->element("Button_voteSeat3").child(0).text(), "✓ 3號 小明");
    EXPECT_EQ(t->element("Button_voteSeat1").child(0).text(), "1號");
    // While seats are being picked, their taps must not reach the vote field.
    EXPECT_EQ(t->element("InputField_discuss").text(), "");
    ASSERT_TRUE(t->press("Button_tieDone"));
    // Seat 5 was picked before seat 3, yet the message names them in seat order.
    EXPECT_EQ(t->element("Text_tie").text(), "平手：3號 小明、5號 再各說一次，再投一次");
    EXPECT_TRUE(t->element("Text_tie").visible());
    EXPECT_EQ(t->element("Button_voteSeat3").child(0).text(), "3號 小明");
    EXPECT_EQ(t->game().round().order, order);
    EXPECT_FALSE(t->element("Text_identity").active());

    // The vote again settles it; a seat button fills the vote field once more.
    vote(*t, 5);
    // Seat 5 sits at index 4. With the blank out, three civilians and the spy remain and the
    // discussion goes on, which the next seat tap relies on.
    EXPECT_EQ(t->game().round().order.at(4), out);
    EXPECT_FALSE(t->element("Text_tie").visible());
    ASSERT_TRUE(t->press("Button_voteSeat2"));
    EXPECT_EQ(t->element("InputField_discuss").text(), "2");
}

TEST(TieVote, CancelledChoiceLeavesTheSeatButtonsVoting)
{
    auto t = discussion_with_deal({C, C, S, C});
    ASSERT_TRUE(t->press("Button_tie"));
    ASSERT_TRUE(t->press("Button_voteSeat2"));
    ASSERT_TRUE(t->press("Button_tieCancel"));
    // The label has lost its tick, so cancelling dropped the pick as well as leaving the choice.
    EXPECT_EQ(t->element("Button_voteSeat2").child(0).text(), "2號");
    EXPECT_TRUE(t->element("Button_tie").visible());
    ASSERT_TRUE(t->press("Button_voteSeat2"));
    EXPECT_EQ(t->element("InputField_discuss").text(), "2");
}

TEST(TieVote, OnTheTimerEachTiedSeatGetsTheFloorInTurnUntilTheVote)
{
    for (const char* choice : {"每人 30 秒", "每輪描述共 3 分鐘"}) {
        SCOPED_TRACE(choice);
        auto t = discussion_with_deal({C, C, S, C, C}, {.timer = choice});
        // Picked as 4 then 2, but the turns expected below run 2, 4, 2: seat order, wrapping round
        // after the last tied seat.
        tie(*t, {4, 2});
        EXPECT_FALSE(t->element("Text_tie").visible());
        std::vector<std::string> floor;
        for (int k = 0; k < 3; ++k) {
            // The speaker is read before the tap that passes the turn on. A hidden label is
            // recorded as an empty string, so the comparison shows which turn lacked a speaker.
            floor.push_back(t->element("Text_timerSpeaker").visible() ? t->element("Text_timerSpeaker").text() : "");
            EXPECT_TRUE(t->press("Button_timerNext"));
        }
        EXPECT_EQ(floor, (std::vector<std::string>{"輪到 2號 發言", "輪到 4號 發言", "輪到 2號 發言"}));
        vote(*t, 1);
        // Back to the choice's own talk: every living seat per speaker, no speaker per round.
        const bool per_speaker = std::string(choice) == "每人 30 秒";
        EXPECT_EQ(t->element("Button_timerNext").visible(), per_speaker);
        if (per_speaker) {
            std::vector<std::string> after;
            // Seats 2 to 5 are still in after the vote, so four turns go once round the table
            // whoever starts.
            for (int k = 0; k < 4; ++k) {
                after.push_back(t->element("Text_timerSpeaker").text());
                t->press("Button_timerNext");
            }
            // Seat 3 was not in the tie; its turn shows that the floor is no longer limited to
            // seats 2 and 4.
            EXPECT_NE(std::find(after.begin(), after.end(), "輪到 3號 發言"), after.end());
        }
    }
}

TEST(SecondLook, OnlyASeatStillInSeesTheWordTheDealShowedIt)
{
    struct Case {
        int seat;
        const char* word;
    };
    const Case cases[]
        = {{1, wordmole::testing::known_people_word}, {3, wordmole::testing::known_spy_word}, {4, "白板加油"}};
    auto t = discussion_with_deal({C, C, S, W, C, C, C}, {.names = {{3, "小明"}}});
    // Seat 2 goes out first, so the loop can check that a seat voted out is not offered a look.
    vote(*t, 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seat);
        ASSERT_TRUE(t->press("Button_look"));
        EXPECT_FALSE(t->element("Button_voteSeat2").visible());
        ASSERT_TRUE(t->press("Button_voteSeat" + std::to_string(c.seat)));
        // The tap chose who looks and must not double as a vote entry.
        EXPECT_EQ(t->element("InputField_discuss").text(), "");
        EXPECT_TRUE(t->element("Group_look").visible());
        EXPECT_EQ(t->element("Text_lookHandover").text(),
                  c.seat == 3 ? "請把手機交給 3號 小明" : "請把手機交給 " + std::to_string(c.seat) + "號");
        // The word stays hidden while the phone changes hands, until the player taps to show it.
        EXPECT_FALSE(t->element("Text_lookWord").visible());
        ASSERT_TRUE(t->press("Button_lookShowHide"));
        EXPECT_EQ(plain(t->element("Text_lookWord").text()), c.word);
        EXPECT_EQ(t->element("Text_lookRemind").text(), "點擊關閉暗號");
        // With the word on show the back button is unavailable; the way out is the tap that hides
        // it.
        EXPECT_FALSE(t->press("Button_lookBack"));
        ASSERT_TRUE(t->press("Button_lookShowHide"));
        EXPECT_FALSE(t->element("Group_look").visible());
        // The text is emptied too, not merely hidden with its group.
        EXPECT_EQ(t->element("Text_lookWord").text(), "");
    }
    // Looking again does not list a seat twice; the recap tells who did, in order.
    ASSERT_TRUE(t->press("Button_look"));
    ASSERT_TRUE(t->press("Button_voteSeat3"));
    ASSERT_TRUE(t->press("Button_lookShowHide"));
    ASSERT_TRUE(t->press("Button_lookShowHide"));
    // Spy and blank both have to go before the round ends and the recap appears.
    vote(*t, 3);
    vote(*t, 4);
    ASSERT_TRUE(t->element("Text_recap").visible());
    const std::string recap = plain(t->element("Text_recap").text());
    // Takes the last line of the recap. The looks were made by 1, 3, 4 and 3 again, and seat 3 is
    // listed once, at its first place. Without a line feed, rfind gives npos, and adding 1 wraps
    // to 0, so the whole text would be compared.
    EXPECT_EQ(recap.substr(recap.rfind('\n') + 1), "再看了一次詞：1號、3號 小明、4號");
}

TEST(SecondLook, RecapIsUnchangedWhenNobodyLooked)
{
    auto t = discussion_with_deal({C, C, S});
    // Two ways to leave without seeing a word: cancelling before a seat is picked, and going back
    // after the pick but before the word is shown. Neither may count as a look.
    ASSERT_TRUE(t->press("Button_look"));
    ASSERT_TRUE(t->press("Button_lookCancel"));
    ASSERT_TRUE(t->press("Button_look"));
    ASSERT_TRUE(t->press("Button_voteSeat1"));
    ASSERT_TRUE(t->press("Button_lookBack"));
    vote(*t, 3);
    EXPECT_EQ(plain(t->element("Text_recap").text()).find("再看"), std::string::npos);
}

TEST(SecondLook, TapsKeepTheDealsDoubleTapGuard)
{
    auto t = discussion_with_deal({C, S, C});
    ASSERT_EQ(t->tap("Button_look", 1000), TapOutcome::Ran);
    ASSERT_EQ(t->tap("Button_voteSeat2", 5000), TapOutcome::Ran);
    // The pick's tail, then a real tap, then the show's tail: neither shows nor hides.
    const std::pair<std::int64_t, TapOutcome> taps[]
        = {{5300, TapOutcome::Ignored}, {5700, TapOutcome::Ran}, {6200, TapOutcome::Ignored}, {6400, TapOutcome::Ran}};
    // The tap at 5300 comes 300 ms after the pick and is ignored; 5700 is 700 ms after it and
    // shows the word. 6200 is 500 ms after the show and is ignored; 6400 is 700 ms after it and
    // hides the word, though only 200 ms after the ignored tap, so ignored taps do not restart the
    // wait.
    std::vector<bool> shown;
    for (const auto& [ms, outcome] : taps) {
        EXPECT_EQ(t->tap("Button_lookShowHide", ms), outcome) << ms;
        shown.push_back(t->element("Text_lookWord").visible());
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, true, true, false}));
}

TEST(TieAndLook, AReloadBringsTheTieBackAndTheLookHidden)
{
    using Json = nlohmann::json;
    // Declared before the drivers so that it outlives them; its files are what carries the round
    // from one to the other.
    wordmole::testing::TemporaryDirectory directory;
    const auto table = [&](bool resume) {
        return std::make_unique<wordmole::Driver>(std::make_unique<platform::DiskStorage>(directory.path()),
                                                  platform::RandomSource(3), resume);
    };
    auto first = table(false);
    for (const char* line :
         {"frames 2", "type InputField_people 4", "type InputField_spy 1", "press Button_start", "frames 2"})
        first->handle(line);
    // Taps through the deal until the control leaves distribute_OK, with no need to know how many
    // taps that takes. The comma makes both calls the loop's body.
    while (Json::parse(first->handle("state")).at("Main.control") == "distribute_OK")
        first->handle("press Button_showHide"), first->handle("frames 2");
    for (const char* line :
         {"press Button_tie", "press Button_voteSeat2", "press Button_voteSeat4", "press Button_tieDone",
          "press Button_look", "press Button_voteSeat4", "press Button_lookShowHide", "frames 1"})
        ASSERT_EQ(Json::parse(first->handle(line)).value("ok", false), true) << line;
    // The word must be on show at the moment of the reload, or finding it hidden afterwards would
    // prove nothing.
    ASSERT_EQ(Json::parse(first->handle("get Text_lookWord")).at("visible"), true);
    // The first driver is gone before the second opens the same directory.
    first.reset();

    auto second = table(true);
    second->handle("frames 3");
    const auto get = [&](const char* element) { return Json::parse(second->handle(std::string("get ") + element)); };
    EXPECT_EQ(get("Text_lookHandover").at("text"), "請把手機交給 4號");
    EXPECT_EQ(get("Group_look").at("visible"), true);
    EXPECT_EQ(get("Text_lookWord").at("visible"), false);
    // The first tap shows the word, the second hides it and closes the look, which brings back the
    // tie message underneath.
    second->handle("press Button_lookShowHide");
    second->handle("press Button_lookShowHide");
    EXPECT_EQ(get("Group_look").at("visible"), false);
    EXPECT_EQ(get("Text_tie").at("text"), "平手：2號、4號 再各說一次，再投一次");
    EXPECT_EQ(get("Text_tie").at("visible"), true);
    second->handle("type InputField_discuss 4");
    second->handle("press Button_confirm");
    EXPECT_EQ(get("Text_tie").at("visible"), false);
}
