// The blank's last guess: asked only under the house rule and only in an
// undecided round, a right guess wins for the blanks, a wrong one changes
// nothing of the game, a take-back undoes it, and the rule outlives a restart.
#include "driver.hpp"
#include "flow/main.hpp"
#include "party/blank_guess.hpp"
#include "party/table_events.hpp"
#include "party/tap_filter.hpp"
#include "platform/events.hpp"
#include "platform/storage.hpp"
#include "round/temporality.hpp"
#include "support/round_fixture.hpp"
#include "support/test_game.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

using wordmole::BlankGuess;
using wordmole::testing::discussion_with_deal;
using wordmole::testing::TestGame;
using wordmole::testing::vote;

namespace {

using namespace wordmole::testing::roles;

// Answers as a player would, through the field and the button, so a test must first have voted a
// blank out. ASSERT_TRUE in a helper ends only the helper: when the press fails, the failure is
// recorded and the calling test runs on.
void guess(TestGame& t, const std::string& word)
{
    t.type("InputField_blankGuess", word);
    ASSERT_TRUE(t.press("Button_guessWord"));
}

}

// Table of vote sequences, each played in a game of its own and judged only after its last vote,
// both by the part's own answer and by whether its group shows on screen.
TEST(BlankGuess, AsksOnlyABlankVotedOutOfAnUndecidedRoundUnderTheRule)
{
    struct Case {
        const char* what;
        bool rule;
        std::vector<int> votes;
        // The seat being asked once every vote is in; nullopt when nobody is.
        std::optional<int> asking;
    };
    // Seats count from 1 in the order of the deal below: 1 to 4 are civilians, 5 the spy, 6 the
    // blank. The fourth row also ends on the blank's vote, yet expects no question because the
    // round is decided by then. In the last row the vote on seat 1 withdraws the question seat 6
    // had open.
    const Case cases[] = {
        {"rule off", false, {6}, std::nullopt},
        {"a blank, undecided", true, {6}, 6},
        {"a civilian", true, {1}, std::nullopt},
        {"after the spies won", true, {1, 2, 6}, std::nullopt},
        {"the next vote closes it", true, {6, 1}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Dealt anew for each row, so no vote or open question carries over to the next.
        auto t = discussion_with_deal({C, C, C, C, S, W}, {.blank_guess = c.rule});
        for (int player : c.votes)
            vote(*t, player);
        EXPECT_EQ(t->game().part<BlankGuess>().asking(), c.asking);
        EXPECT_EQ(t->element("Group_blankGuess").visible(), c.asking.has_value());
    }
}

TEST(BlankGuess, RightGuessWinsTheRoundForTheBlanks)
{
    // Seats 1 to 3 are civilians, 4 is the spy and 5 the blank.
    auto t = discussion_with_deal({C, C, C, S, W}, {.blank_guess = true});
    std::vector<int> won;
    // Subscribed before the vote so that no event is missed. Collecting the seats in a list lets
    // the later comparison with {5} fail on a second event as well as on a missing one.
    t->game().scene().events().subscribe<wordmole::BlankGuessWon>(
        [&won](const wordmole::BlankGuessWon& event) { won.push_back(event.player); });
    vote(*t, 5);
    EXPECT_EQ(t->element("Text_blankGuessAsk").text(), "5號是白板！猜一次平民的詞，猜中就是白板贏");
    // While the question is open the heading still gives the round's task; only the guess changes
    // it.
    EXPECT_EQ(t->element("Text_discuss").text(), "找出臥底與白板");
    // The right word with a full-width space (U+3000) before it and a plain one after it: winning
    // shows that such padding does not count against a guess.
    guess(*t, "\u3000蘋果 ");

    EXPECT_EQ(t->element("Text_blankGuessResult").text(), "<color=#F8FF81FF>白板猜中了！白板勝利</color>");
    EXPECT_TRUE(t->element("Text_blankGuessResult").visible());
    // The heading says it as it says the game's own verdicts.
    const std::string heading = "<color=#F8FF81FF>白板勝利</color>";
    EXPECT_EQ(t->element("Text_discuss").text(), heading);
    EXPECT_TRUE(t->game().round().stopGame);
    EXPECT_EQ(won, std::vector<int>{5});
    EXPECT_FALSE(t->element("Group_blankGuess").visible());
    EXPECT_FALSE(t->element("Text_firstSpeaker").active());
    // Play may go on; no later vote reaches a verdict of the game's, and 結束這局 needs one tap.
    vote(*t, 4);
    // Seat 4 was the only spy, and voting him out still leaves the blank's victory standing.
    EXPECT_EQ(t->element("Text_discuss").text(), heading);
    EXPECT_EQ(t->element("Text_blankGuessResult").text(), "<color=#F8FF81FF>白板猜中了！白板勝利</color>");
    EXPECT_EQ(t->game().tap(t->element("Button_end"), 100), wordmole::TapOutcome::Ran);
    EXPECT_TRUE(t->log().empty());
}

TEST(BlankGuess, WrongGuessLeavesEveryVerdictAsTheGameHasIt)
{
    // The same votes with the rule off and with a wrong guess in between.
    const std::vector<int> votes = {5, 1, 4};
    // The control game: same deal, same votes, rule off.
    auto plain = discussion_with_deal({C, C, C, S, W});
    auto ruled = discussion_with_deal({C, C, C, S, W}, {.blank_guess = true});
    for (int player : votes) {
        vote(*plain, player);
        vote(*ruled, player);
        // Only seat 5 is the blank, so the guess falls between the first and second votes; the two
        // later votes test what it may have disturbed.
        if (player == 5) {
            guess(*ruled, "香蕉");
            EXPECT_EQ(ruled->element("Text_blankGuessResult").text(), "5號猜錯了，遊戲繼續");
            EXPECT_TRUE(ruled->element("Text_blankGuessResult").visible());
            EXPECT_FALSE(ruled->element("Group_blankGuess").visible());
        }
        SCOPED_TRACE(player);
        // Compared after every vote, not just at the end, so a difference that a later vote would
        // cover up is still caught.
        for (const char* name : {"Text_discuss", "Text_survival", "Text_identity", "Text_seats"})
            EXPECT_EQ(ruled->element(name).text(), plain->element(name).text()) << name;
        EXPECT_EQ(ruled->game().round().stopGame, plain->game().round().stopGame);
        EXPECT_EQ(ruled->game().round().order, plain->game().round().order);
    }
    // The message that was visible right after the guess is gone once further votes have followed.
    EXPECT_FALSE(ruled->element("Text_blankGuessResult").visible());
}

TEST(BlankGuess, TakingTheBlanksVoteBackUndoesHisGuess)
{
    auto t = discussion_with_deal({C, C, C, S, W}, {.blank_guess = true});
    vote(*t, 5);
    // This is the winning word, so the take-back has to undo a finished victory, heading and
    // stopGame included, and not merely close a question.
    guess(*t, "蘋果");
    ASSERT_TRUE(t->press("Button_undoVote"));
    EXPECT_EQ(t->element("Text_discuss").text(), "找出臥底與白板");
    EXPECT_FALSE(t->game().round().stopGame);
    EXPECT_EQ(t->game().part<BlankGuess>().outcome(), std::nullopt);
    EXPECT_FALSE(t->element("Group_blankGuess").visible());
    // Voted out again, he is asked again.
    vote(*t, 5);
    EXPECT_EQ(t->game().part<BlankGuess>().asking(), 5);
}

TEST(BlankGuess, RuleAndOpenQuestionOutliveARestart)
{
    using Json = nlohmann::json;
    wordmole::testing::TemporaryDirectory directory;
    // Each call builds a new game on the same directory, so what the second one knows of the first
    // must come from the files there.
    const auto table = [&](bool resume) {
        return std::make_unique<wordmole::Driver>(std::make_unique<platform::DiskStorage>(directory.path()),
                                                  platform::RandomSource(3), resume);
    };
    auto first = table(false);
    for (const char* line :
         {"frames 2", "press Button_blankGuessRule", "type InputField_people 4", "type InputField_spy 1",
          "type InputField_whiteboard 1", "type InputField_customPeople 芒果", "type InputField_customSpy 木瓜",
          "press Button_start", "frames 2"})
        first->handle(line);
    // Each round of the loop presses the show/hide button and lets two frames pass, until
    // Main.control leaves the dealing step.
    while (Json::parse(first->handle("state")).at("Main.control") == "distribute_OK")
        first->handle("press Button_showHide"), first->handle("frames 2");
    // Seed 3 deals the blank to seat 5.
    ASSERT_EQ(Json::parse(first->handle("state")).at("Temporality").at("order").at(4), W);
    // Votes out seat 5 and stops there, leaving the question unanswered for the restart.
    first->handle("type InputField_discuss 5");
    first->handle("press Button_confirm");
    // The first game is destroyed before the second opens the same directory.
    first.reset();

    auto second = table(true);
    second->handle("frames 3");
    const Json guess = Json::parse(second->handle("state")).at("BlankGuess");
    // Comparing the whole object checks three things at once: the rule is still on, seat 5 is
    // still asked and no outcome has been made up.
    EXPECT_EQ(guess, Json::parse(R"({"rule":true,"asking":5,"outcome":null})"));
    EXPECT_EQ(Json::parse(second->handle("get Group_blankGuess")).at("visible"), true);
    // The custom word typed for the civilians before the restart; that it wins shows the round's
    // words were kept too.
    second->handle("type InputField_blankGuess 芒果");
    second->handle("press Button_guessWord");
    EXPECT_EQ(Json::parse(second->handle("get Text_blankGuessResult")).at("text"),
              "<color=#F8FF81FF>白板猜中了！白板勝利</color>");
}
