// The word distribution: one counter for the phase and the player, the first-round quirk, the taps after the last player.
#include "flow/button.hpp"
#include "flow/main.hpp"
#include "platform/element.hpp"
#include "round/temporality.hpp"
#include "support/round_fixture.hpp"
#include "support/test_game.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using wordmole::testing::TestGame;

namespace {

// What a player sees after one tap.
struct Seen {
    // Compared before the tap, so in a table each row's value must equal step_after of the row
    // above.
    int step_before;
    bool word_on;
    const char* word;  // checked only while the word label is on
    const char* prompt;
    int step_after;
    const char* player_label;
    const char* request;  // Main.control after the tap
};

void tap_and_check(TestGame& t, const Seen& expected)
{
    EXPECT_EQ(t.game().button().current_step(), expected.step_before);
    // A failed ASSERT leaves only this helper; the calling test goes on with its next tap.
    ASSERT_TRUE(t.press("Button_showHide"));
    EXPECT_EQ(t.element("Text_cipher").active(), expected.word_on);
    if (expected.word_on) {
        EXPECT_EQ(t.element("Text_cipher").text(), expected.word);
    }
    EXPECT_EQ(t.element("Text_remind").text(), expected.prompt);
    EXPECT_EQ(t.game().button().current_step(), expected.step_after);
    EXPECT_EQ(t.element("Text_playerNumber").text(), expected.player_label);
    EXPECT_EQ(t.game().main().control, expected.request);
}

}

TEST(ShowHide, RunsThreePlayersInSixTapsAfterAnEnd)
{
    auto t = TestGame::fresh();
    t->settle();
    // This puts the counter at 3, where a tap reveals. Without it the counter would stand at 1, as
    // in the next test, and the round would take one more tap.
    t->game().button().end();  // the counter of every round after the first
    t->settle();
    wordmole::testing::start_known_round(*t, {wordmole::role_civilian, wordmole::role_spy, wordmole::role_civilian});

    // Each tap adds 2. Player p has his word shown at 4p - 1 and hidden at 4p + 1: player 2 at 7
    // and 9. A hide already moves the label on to the next player, except after the last one,
    // where it requests "discuss" instead.
    const Seen taps[] = {
        {3, true, "蘋果", "點擊關閉暗號", 5, "玩家1", "distribute_OK"},
        {5, false, "", "點擊顯示暗號", 7, "玩家2", "distribute_OK"},
        {7, true, "香蕉", "點擊關閉暗號", 9, "玩家2", "distribute_OK"},
        {9, false, "", "點擊顯示暗號", 11, "玩家3", "distribute_OK"},
        {11, true, "蘋果", "點擊關閉暗號", 13, "玩家3", "distribute_OK"},
        {13, false, "", "點擊顯示暗號", 15, "玩家3", "discuss"},
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(testing::Message() << "tap " << i + 1);
        tap_and_check(*t, taps[i]);
    }
    // The last tap only leaves a request; it is carried out while the game settles, which the _OK
    // ending shows.
    t->settle();
    EXPECT_EQ(t->game().main().control, "discuss_OK");
}

TEST(ShowHide, FirstTapAfterStartUpIsAHideAndShowsNoWord)
{
    auto t = wordmole::testing::game_with_deal({wordmole::role_spy, wordmole::role_civilian, wordmole::role_civilian});

    // Seven taps for three players: one hide at step 1, then a reveal and a hide for each. From
    // step 3 on, the rows follow the same pattern as in a later round.
    const Seen taps[] = {
        {1, false, "", "點擊顯示暗號", 3, "玩家1", "distribute_OK"},
        {3, true, "香蕉", "點擊關閉暗號", 5, "玩家1", "distribute_OK"},
        {5, false, "", "點擊顯示暗號", 7, "玩家2", "distribute_OK"},
        {7, true, "蘋果", "點擊關閉暗號", 9, "玩家2", "distribute_OK"},
        {9, false, "", "點擊顯示暗號", 11, "玩家3", "distribute_OK"},
        {11, true, "蘋果", "點擊關閉暗號", 13, "玩家3", "distribute_OK"},
        {13, false, "", "點擊顯示暗號", 15, "玩家3", "discuss"},
    };
    // The scene's word label starts empty: the first tap must not fill it.
    tap_and_check(*t, taps[0]);
    // tap_and_check skips the text while the label is off, so a word filled in behind the hidden
    // label would go unnoticed without this line.
    EXPECT_EQ(t->element("Text_cipher").text(), "");
    for (int i = 1; i < 7; ++i) {
        SCOPED_TRACE(testing::Message() << "tap " << i + 1);
        tap_and_check(*t, taps[i]);
    }
}

TEST(ShowHide, EveryPlayerSeesTheWordOfHisRole)
{
    const std::vector<int> deal
        = {wordmole::role_blank, wordmole::role_civilian, wordmole::role_spy,      wordmole::role_civilian,
           wordmole::role_blank, wordmole::role_spy,      wordmole::role_civilian, wordmole::role_civilian};
    auto t = wordmole::testing::game_with_deal(deal);
    t->press("Button_showHide");  // the first-round hide
    // Each turn of the loop starts on a reveal step and ends with the hide that hands over to the
    // next player, so the word and the label have to be checked between the two taps. Eight
    // players take 1 + 2 * 8 = 17 taps.
    for (std::size_t player = 0; player < deal.size(); ++player) {
        SCOPED_TRACE(testing::Message() << "player " << player + 1);
        t->press("Button_showHide");
        // A blank gets a fixed phrase in the word label instead of either word of the pair.
        const char* expected = deal[player] == wordmole::role_blank ? "白板加油"
            : deal[player] == wordmole::role_spy                    ? "香蕉"
                                                                    : "蘋果";
        EXPECT_EQ(t->element("Text_cipher").text(), expected);
        EXPECT_EQ(t->element("Text_playerNumber").text(), "玩家" + std::to_string(player + 1));
        t->press("Button_showHide");
    }
    EXPECT_EQ(t->game().main().control, "discuss");
    EXPECT_FALSE(t->element("Text_cipher").active());
    EXPECT_EQ(t->element("Text_playerNumber").text(), "玩家8");
}

TEST(ShowHide, ARevealTapAfterTheLastPlayerOnlyAdvancesTheCounter)
{
    auto t = wordmole::testing::game_with_deal({wordmole::role_civilian, wordmole::role_civilian, wordmole::role_spy});
    // One first-round hide and three pairs of taps take the counter from 1 to 1 + 7 * 2 = 15.
    for (int i = 0; i < 7; ++i)
        t->press("Button_showHide");
    ASSERT_EQ(t->game().main().control, "discuss");
    ASSERT_EQ(t->game().button().current_step(), 15);
    // Drops the lines logged so far, so that the comparison below sees only what the extra tap
    // adds.
    t->log();

    // The discussion screen is not up yet, so the button can still be tapped.
    ASSERT_TRUE(t->press("Button_showHide"));
    // The tap breaks off on the range error, so the counter gains 1 instead of the usual 2. The
    // expected message is the wording of libstdc++'s vector::at; another standard library would
    // phrase it differently.
    EXPECT_EQ(t->game().button().current_step(), 16);
    // Player 4's role: there is none among three players.
    EXPECT_EQ(t->log(),
              std::vector<std::string>{"error: vector::_M_range_check: __n (which is 3) >= this->size() (which is 3)"});
    // The screen and the request must look just as the seventh tap left them.
    EXPECT_FALSE(t->element("Text_cipher").active());
    EXPECT_EQ(t->element("Text_remind").text(), "點擊顯示暗號");
    EXPECT_EQ(t->element("Text_playerNumber").text(), "玩家3");
    EXPECT_EQ(t->game().main().control, "discuss");
    // The deal is unchanged: the failed lookup must not have added a fourth role.
    EXPECT_EQ(t->game().round().order, (std::vector<int>{0, 0, 1}));

    t->settle();
    EXPECT_EQ(t->game().main().control, "discuss_OK");
    EXPECT_FALSE(t->press("Button_showHide"));
    // end() sets the counter to 3 even from the uneven 16, so the extra tap does not shift the
    // next round.
    t->game().button().end();
    EXPECT_EQ(t->game().button().current_step(), 3);
}
