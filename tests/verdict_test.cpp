// Elimination and verdicts: the identity line, the survivor line, the verdict latch, answer and end.
#include "flow/button.hpp"
#include "flow/main.hpp"
#include "platform/element.hpp"
#include "round/temporality.hpp"
#include "support/round_fixture.hpp"
#include "support/test_game.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using wordmole::testing::discussion_with_deal;
using wordmole::testing::TestGame;
using wordmole::testing::vote;

namespace {

using namespace wordmole::testing::roles;

// These headings are compared whole, colour tags included, so a changed colour fails the verdict
// tests as surely as a changed word.
constexpr const char* no_verdict = "找出臥底與白板";  // the scene's heading before any verdict
constexpr const char* civilians_win = "<color=#5EBCF0FF>平民勝利</color>";
constexpr const char* spies_win = "<color=#FF6F6FFF>臥底勝利</color>";
constexpr const char* blanks_win = "<color=#F8FF81FF>白板勝利</color>";

}

// Each case plays its votes in order on one game and checks the heading and the latch after every
// vote. With four civilians and one spy, the first civilian out leaves three against one and no
// verdict; the second leaves two against one and the spies win. Cases with votes after a verdict
// expect both heading and latch to stay as they were.
TEST(Confirm, AnnouncesTheFirstVerdictAndKeepsIt)
{
    struct Vote {
        const char* entry;
        const char* heading;
        bool latch;
    };
    struct Case {
        const char* name;
        std::vector<int> deal;
        std::vector<Vote> votes;
    };
    const Case cases[] = {
        {"spy out first among two civilians", {C, C, S}, {{"3", civilians_win, true}}},
        {"civilian out first: one spy against one civilian", {C, C, S}, {{"1", spies_win, true}}},
        {"four civilians: spies win at the second civilian out",
         {C, C, C, C, S},
         {{"1", no_verdict, false}, {"2", spies_win, true}}},
        {"spy out while the blank is in; the blank out later keeps the blanks' verdict",
         {C, C, C, C, S, W},
         {{"5", blanks_win, true}, {"6", blanks_win, true}}},
        {"no blanks: a spy out reaches no blanks' verdict",
         {C, C, C, C, C, S, S},
         {{"6", no_verdict, false}, {"7", civilians_win, true}}},
        {"a spy out after the spies' verdict: the blanks' test holds but the heading stays",
         {C, C, C, S, S, W},
         {{"1", spies_win, true}, {"4", spies_win, true}}},
        {"play goes on after a verdict; the heading stays",
         {C, C, S},
         {{"1", spies_win, true}, {"3", spies_win, true}, {"2", spies_win, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game for each case, since the latch and the heading outlast a vote and would carry
        // into the next deal.
        auto t = discussion_with_deal(c.deal);
        for (const auto& v : c.votes) {
            SCOPED_TRACE(testing::Message() << "vote " << v.entry);
            vote(*t, v.entry);
            EXPECT_EQ(t->element("Text_discuss").text(), v.heading);
            EXPECT_EQ(t->game().round().stopGame, v.latch);
        }
        // An empty log shows that no vote, even one cast after the verdict, reported an error.
        EXPECT_EQ(t->log(), std::vector<std::string>{});
    }
}

TEST(Confirm, RevealsTheRoleAndCountsThePlayerOut)
{
    struct Vote {
        const char* entry;
        const char* identity;
        const char* survivors;
    };
    // The deal has four civilians, two spies and one blank, so the counts go 3/2/1, 3/1/1, 3/1/0
    // and 3/0/0. The entries " 3" and "07" show that a leading space or zero still reads as a
    // number.
    const Vote votes[] = {
        {"1", "<color=#5EBCF0FF>1號玩家是平民</color>", "平民：3   臥底：2   白板：1"},
        {"2", "<color=#FF6F6FFF>2號玩家是臥底</color>", "平民：3   臥底：1   白板：1"},
        {" 3", "<color=#F8FF81FF>3號玩家是白板</color>", "平民：3   臥底：1   白板：0"},
        {"07", "<color=#FF6F6FFF>7號玩家是臥底</color>", "平民：3   臥底：0   白板：0"},
    };
    auto t = discussion_with_deal({C, S, W, C, C, C, S});
    EXPECT_FALSE(t->element("Text_identity").active());
    int survivors = 7;
    for (const auto& v : votes) {
        SCOPED_TRACE(v.entry);
        vote(*t, v.entry);
        EXPECT_TRUE(t->element("Text_identity").active());
        EXPECT_EQ(t->element("Text_identity").text(), v.identity);
        EXPECT_EQ(t->element("Text_survival").text(), v.survivors);
        EXPECT_EQ(t->element("InputField_discuss").text(), "");
        // Decremented before the comparison: seven players dealt, so six are expected after the
        // first vote.
        EXPECT_EQ(t->game().round().int_survival_total, --survivors);
    }
    // A player voted out has the role in `order` overwritten with 3; players 4 to 6 keep theirs.
    // The position in the list is the player number less one.
    EXPECT_EQ(t->game().round().order, (std::vector<int>{3, 3, 3, C, C, C, 3}));
}

TEST(Confirm, NumberOutOfRangeStaysHiddenUntilANumberInRange)
{
    // With three players, 0 and 4 lie just outside the range. The last entry is the largest 32-bit
    // integer, so it parses and must be turned down by the range check, not as unreadable.
    for (const char* entry : {"0", "4", "-1", "2147483647"}) {
        SCOPED_TRACE(entry);
        // Each entry needs a new game, because the first vote in range turns the identity line on
        // and the hidden state can't be seen again.
        auto t = discussion_with_deal({C, C, S});
        vote(*t, entry);
        EXPECT_EQ(t->element("InputField_discuss").text(), "");
        EXPECT_FALSE(t->element("Text_identity").active());
        EXPECT_EQ(t->element("Text_survival").text(), "平民：2   臥底：1   白板：0");
        EXPECT_EQ(t->game().round().order, (std::vector<int>{C, C, S}));

        // The next number in range overwrites the hidden message.
        vote(*t, "1");
        EXPECT_TRUE(t->element("Text_identity").active());
        EXPECT_EQ(t->element("Text_identity").text(), "<color=#5EBCF0FF>1號玩家是平民</color>");

        // From now on the message shows.
        vote(*t, entry);
        EXPECT_TRUE(t->element("Text_identity").active());
        EXPECT_EQ(t->element("Text_identity").text(), "沒有這個人");
        // Three players less the one valid vote: neither out-of-range vote is counted.
        EXPECT_EQ(t->game().round().int_survival_total, 2);
    }
}

TEST(Confirm, APlayerAlreadyOutChangesNoCount)
{
    auto t = discussion_with_deal({C, C, C, C, S});
    vote(*t, "2");
    // A copy, not a reference: the second vote acts on the live round, and the comparison needs
    // the counts from before it.
    const wordmole::Temporality before = t->game().round();
    const std::string survivors = t->element("Text_survival").text();

    vote(*t, "2");
    EXPECT_EQ(t->element("Text_identity").text(), "他已經掛了");
    EXPECT_TRUE(t->element("Text_identity").active());
    EXPECT_EQ(t->element("InputField_discuss").text(), "");
    EXPECT_EQ(t->element("Text_survival").text(), survivors);
    // Three civilians against one spy gives no verdict. Counting player 2 twice would make it two
    // against one, which is the spies' win, so this also catches a double count.
    EXPECT_EQ(t->element("Text_discuss").text(), no_verdict);
    const auto& after = t->game().round();
    EXPECT_EQ(after.int_survival_people, before.int_survival_people);
    EXPECT_EQ(after.int_survival_total, before.int_survival_total);
    EXPECT_EQ(after.stopGame, false);
}

TEST(Confirm, EmptyOrUnreadableEntryChangesNothing)
{
    auto t = discussion_with_deal({C, C, S});
    vote(*t, "");
    EXPECT_EQ(t->log(), std::vector<std::string>{});

    vote(*t, "1x");
    // Exactly one message, so the empty entry before it logged nothing.
    EXPECT_EQ(t->log(), std::vector<std::string>{"error: not a 32-bit integer: \"1x\""});
    // Unreadable text stays in the field, whereas a number out of range is cleared from it.
    EXPECT_EQ(t->element("InputField_discuss").text(), "1x");
    EXPECT_FALSE(t->element("Text_identity").active());
    EXPECT_EQ(t->game().round().int_survival_total, 3);
}

TEST(Confirm, EverybodyOutLeavesOnlyAnswerAndEnd)
{
    auto t = discussion_with_deal({C, S, C, W});
    // A verdict falls before the last of these votes, yet voting goes on until nobody is left.
    for (const char* entry : {"1", "2", "3", "4"})
        vote(*t, entry);
    EXPECT_EQ(t->element("Text_survival").text(), "平民：0   臥底：0   白板：0");
    EXPECT_EQ(t->game().round().int_survival_total, 0);
    // With no survivors there is nobody to vote for, so the field and its button go; the answer
    // and the end of the round must stay within reach.
    EXPECT_FALSE(t->element("InputField_discuss").active());
    EXPECT_FALSE(t->element("Button_confirm").active());
    EXPECT_TRUE(t->element("Button_answer").visible());
    EXPECT_TRUE(t->element("Button_end").visible());
}

TEST(Answer, ShowsThenHidesTheWords)
{
    auto t = discussion_with_deal({C, C, S});
    EXPECT_FALSE(t->element("Text_answer").active());
    ASSERT_TRUE(t->press("Button_answer"));
    EXPECT_TRUE(t->element("Text_answer").active());
    EXPECT_EQ(t->element("Text_answer").text(),
              "平民：<color=#5EBCF0FF>蘋果</color>   臥底：<color=#FF6F6FFF>香蕉</color>");
    // The same button works as a toggle, so the second press undoes the first.
    ASSERT_TRUE(t->press("Button_answer"));
    EXPECT_FALSE(t->element("Text_answer").active());
}

TEST(End, ClearsTheRoundForTheNextOne)
{
    auto t = discussion_with_deal({C, C, S});
    vote(*t, "3");
    // This vote comes after the civilians' verdict: the heading stays, but the identity line now
    // names player 1, which is the text checked after the end.
    vote(*t, "1");
    ASSERT_EQ(t->element("Text_discuss").text(), civilians_win);
    // Typed but not confirmed, so that ending the round has something to clear from the field.
    t->type("InputField_discuss", "2");

    ASSERT_TRUE(t->press("Button_end"));
    EXPECT_EQ(t->game().main().control, "ready");
    EXPECT_EQ(t->game().button().current_step(), 3);
    EXPECT_EQ(t->element("Text_playerNumber").text(), "玩家1");
    EXPECT_EQ(t->element("Text_discuss").text(), no_verdict);
    EXPECT_EQ(t->element("InputField_discuss").text(), "");
    EXPECT_FALSE(t->game().round().stopGame);
    // The identity line keeps its text; the next layouts keep it hidden.
    EXPECT_EQ(t->element("Text_identity").text(), "<color=#5EBCF0FF>1號玩家是平民</color>");

    // A new round: player 1's word at the first tap, and a new verdict reaches the heading.
    t->settle();
    // The spy now sits first, so player 1's word differs from the one a civilian would see and the
    // check below can tell the new deal from the old.
    wordmole::testing::start_known_round(*t, {S, C, C});
    ASSERT_TRUE(t->press("Button_showHide"));
    EXPECT_TRUE(t->element("Text_cipher").active());
    EXPECT_EQ(t->element("Text_cipher").text(), "香蕉");
    // Two taps for each of three players, one to show the word and one to hide it. The first tap
    // is done above, which leaves five before the discussion opens.
    for (int i = 0; i < 5; ++i)
        t->press("Button_showHide");
    EXPECT_EQ(t->game().main().control, "discuss");
    t->settle();
    // Player 1's line from the last round still holds its text, so it must be inactive here or the
    // new round would open with an old result.
    EXPECT_FALSE(t->element("Text_identity").active());
    EXPECT_TRUE(t->element("Button_confirm").visible());
    EXPECT_EQ(t->element("Text_survival").text(), "平民：2   臥底：1   白板：0");
    // One civilian against one spy is a spies' win. The heading can change only if the end of the
    // last round released the latch.
    vote(*t, "2");
    EXPECT_EQ(t->element("Text_discuss").text(), spies_win);
}
