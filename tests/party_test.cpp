// Table play beside the rules: the deal's first tap, the double-tap guard, the armed answer, taking votes
// back, the first speaker, the seat list, refusal reasons and the editor's report.
#include "driver.hpp"
#include "flow/button.hpp"
#include "flow/main.hpp"
#include "game/game.hpp"
#include "party/first_speaker.hpp"
#include "party/tap_filter.hpp"
#include "party/vote_history.hpp"
#include "platform/element.hpp"
#include "platform/failure.hpp"
#include "platform/random.hpp"
#include "platform/storage.hpp"
#include "round/temporality.hpp"
#include "support/memory_storage.hpp"
#include "support/round_fixture.hpp"
#include "support/save_fixture.hpp"
#include "support/test_game.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using wordmole::TapOutcome;
using wordmole::testing::discussion_with_deal;
using wordmole::testing::game_with_deal;
using wordmole::testing::TestGame;
using wordmole::testing::vote;

namespace {

using namespace wordmole::testing::roles;

// Everything a vote can change, as the table sees it and as the round holds it.
struct Seen {
    // labels and on run in parallel: index i in both belongs to the same name in seen(), and
    // PrintTo relies on the two having equal length.
    std::vector<std::string> labels;
    std::vector<bool> on;
    // One role code per seat, seat 1 first. A seat voted out holds 3 in place of its role, so an
    // undo has to put the old code back for this to compare equal.
    std::vector<int> order;
    // Fixed order: civilians, spies, blanks, total. A mismatch is printed in that order too.
    std::vector<int> counts;
    bool stopGame;
    // Compares member by member, so a field added to Seen joins each before-and-after comparison
    // by itself; it still has to be filled in seen() and printed in PrintTo.
    bool operator==(const Seen&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it when an EXPECT_EQ on two Seen
// values fails. Without it the failure would show raw bytes. A line reads like "text on; text off;
// order 1 1 2; counts ...; latched".
void PrintTo(const Seen& s, std::ostream* out)
{
    for (std::size_t i = 0; i < s.labels.size(); ++i)
        *out << s.labels[i] << (s.on[i] ? " on" : " off") << "; ";
    *out << "order";
    for (int code : s.order)
        *out << ' ' << code;
    *out << "; counts";
    for (int count : s.counts)
        *out << ' ' << count;
    *out << (s.stopGame ? "; latched" : "; open");
}

// Takes a copy of everything, so the result stays as it was while the game goes on. The undo test
// keeps a stack of these and compares them with the live table later.
Seen seen(TestGame& t)
{
    const char* names[] = {"Text_discuss",   "Text_survival", "Text_identity", "InputField_discuss",
                           "Button_confirm", "Text_answer",   "Text_seats"};
    Seen s;
    for (const char* name : names) {
        s.labels.push_back(t.element(name).text());
        s.on.push_back(t.element(name).active());
    }
    // A reference to the live round, good only for this call; the assignments below copy out of
    // it.
    const auto& round = t.game().round();
    s.order = round.order;
    s.counts
        = {round.int_survival_people, round.int_survival_spy, round.int_survival_whiteboard, round.int_survival_total};
    s.stopGame = round.stopGame;
    return s;
}

}

TEST(FirstTap, ShowsPlayerOnesWordWheneverTheDealWouldBeginWithAHideOfNobody)
{
    // Each case brings the game to a point where the next tap should end with player 1's word on
    // screen, whatever came before.
    struct Case {
        const char* what;
        bool after_end;     // a round tapped to its end (the last hide at 5000), then a new one
        int presses_first;  // driver presses of the distribution button before the tap
        std::int64_t at;    // the tap
    };
    // The second case taps at 5100, only 100 ms after the last hide at 5000. That would fall
    // inside the 600 ms guard if the old round's tap still counted, so a new deal has to start
    // with no remembered tap.
    const Case cases[] = {
        {"the first deal after start-up", false, 0, 0},
        // Soon after the last player's hide: a new deal's tap is nobody's double tap.
        {"a new deal after end", true, 0, 5100},
        // The hide of nobody has run already: the tap is a plain reveal, not two steps.
        {"a press ran the hide of nobody", false, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto t = game_with_deal({S, C, C});
        if (c.after_end) {
            // Six taps finish a three-player deal. The first does two steps, the hide of nobody
            // and player 1's reveal; the other five are hide 1, reveal 2, hide 2, reveal 3 and
            // hide 3, the last at 5000. By presses the same deal takes seven.
            for (std::int64_t at = 0; at <= 5000; at += 1000)
                ASSERT_EQ(t->tap("Button_showHide", at), TapOutcome::Ran);
            t->settle();
            ASSERT_TRUE(t->element("Object_discuss").active());
            ASSERT_TRUE(t->press("Button_end"));
            t->settle();
            wordmole::testing::start_known_round(*t, {S, C, C});
        }
        // A press runs a single step. One press therefore uses up the hide of nobody, and the tap
        // that follows has only the reveal left to do, ending in the same place as the two-step
        // tap.
        for (int press = 0; press < c.presses_first; ++press)
            ASSERT_TRUE(t->press("Button_showHide"));
        ASSERT_EQ(t->tap("Button_showHide", c.at), TapOutcome::Ran);
        EXPECT_TRUE(t->element("Text_cipher").active());
        // Seat 1 is dealt S, so the word shown has to be the spy's and not the civilians'.
        EXPECT_EQ(t->element("Text_cipher").text(), wordmole::testing::known_spy_word);
        EXPECT_EQ(t->element("Text_playerNumber").text(), "玩家1");
        EXPECT_EQ(t->game().button().current_step(), 5);  // player 1 looking at his word
        // Player 1's next tap hides it and names player 2.
        ASSERT_EQ(t->tap("Button_showHide", c.at + 1000), TapOutcome::Ran);
        // This tap comes 1000 ms after the one before, well outside the guard, so it runs as an
        // ordinary single step.
        EXPECT_FALSE(t->element("Text_cipher").active());
        EXPECT_EQ(t->element("Text_playerNumber").text(), "玩家2");
    }
}

// Works out the guard's window from both sides of its edge: a tap 599 ms after the last one that
// ran is ignored and one at 600 ms runs. The same window holds after a reveal and after a hide.
TEST(DoubleTapGuard, TheTailOfADoubleTapNeitherHidesTheWordJustShownNorShowsTheNext)
{
    struct Case {
        const char* what;
        // With {0, 1000, 2000} the steps are reveal 1, hide 1, reveal 2, so the tap at 2120 comes
        // 120 ms after player 2's reveal. The times are spaced 1000 ms apart so that each of these
        // taps runs.
        std::vector<std::int64_t> taps;  // each runs: player 1's reveal at 0, his hide, player 2's reveal
        bool press_between;              // a driver press moves the deal on before the last tap
        std::int64_t at;
        TapOutcome outcome;
        // What the table shows after the last tap. For an ignored tap this is what was there
        // before it, so the word and the label prove that no step ran.
        bool word_shown;
        const char* label;
    };
    const Case cases[] = {
        {"120 ms after player 1's reveal", {0}, false, 120, TapOutcome::Ignored, true, "玩家1"},
        {"599 ms after player 1's reveal", {0}, false, 599, TapOutcome::Ignored, true, "玩家1"},
        {"600 ms after player 1's reveal", {0}, false, 600, TapOutcome::Ran, false, "玩家2"},
        {"120 ms after player 2's reveal", {0, 1000, 2000}, false, 2120, TapOutcome::Ignored, true, "玩家2"},
        {"20 ms after a hide", {0, 1000}, false, 1020, TapOutcome::Ignored, false, "玩家2"},
        {"50 ms after a hide", {0, 1000}, false, 1050, TapOutcome::Ignored, false, "玩家2"},
        {"80 ms after a hide", {0, 1000}, false, 1080, TapOutcome::Ignored, false, "玩家2"},
        {"599 ms after a hide", {0, 1000}, false, 1599, TapOutcome::Ignored, false, "玩家2"},
        {"600 ms after a hide", {0, 1000}, false, 1600, TapOutcome::Ran, true, "玩家2"},
        // The press hid player 1's word: the tap is nobody's double tap.
        {"after a press that hid the word", {0}, true, 100, TapOutcome::Ran, true, "玩家2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto t = game_with_deal({C, C, S});
        for (const std::int64_t at : c.taps)
            ASSERT_EQ(t->tap("Button_showHide", at), TapOutcome::Ran);
        // The press hides player 1's word, so the deal has moved on since the tap at 0. The tap at
        // 100 then runs although only 100 ms have passed, and shows player 2's word: the guard
        // holds only while the deal stands where the last tap left it.
        if (c.press_between) {
            ASSERT_TRUE(t->press("Button_showHide"));
        }
        EXPECT_EQ(t->tap("Button_showHide", c.at), c.outcome);
        EXPECT_EQ(t->element("Text_cipher").active(), c.word_shown);
        EXPECT_EQ(t->element("Text_playerNumber").text(), c.label);
    }
}

// Presses carry no time, so four in a row go through with nothing held back as a double tap.
// Scripts that drive the deal by presses depend on this.
TEST(DoubleTapGuard, APressOfTheDriverRunsAtOnce)
{
    auto t = game_with_deal({C, C, S});
    // Nobody's hide, player 1's word shown and hidden, player 2's word at once.
    for (int press = 0; press < 4; ++press)
        ASSERT_TRUE(t->press("Button_showHide"));
    EXPECT_TRUE(t->element("Text_cipher").active());
    EXPECT_EQ(t->element("Text_playerNumber").text(), "玩家2");
}

TEST(ArmedAnswer, AFirstTapArmsAndASecondWithinThreeSecondsShows)
{
    // The answer needs two taps because it gives the round away. The times are passed in, so the
    // three-second limit can be checked to the millisecond without waiting.
    auto t = discussion_with_deal({C, C, S});
    auto& answer = t->element("Text_answer");
    auto& armed = t->element("Text_answerArmed");

    EXPECT_EQ(t->tap("Button_answer", 10000), TapOutcome::Armed);
    EXPECT_FALSE(answer.active());
    EXPECT_TRUE(armed.active());
    // The button's first child and Text_answerArmed take turns: while the answer is armed the
    // child is off, and when the arming runs out it comes back.
    EXPECT_FALSE(t->element("Button_answer").child(0).active());

    // 13001 is 3001 ms after the arming tap at 10000, the first millisecond past the limit.
    t->game().clock(13001);  // the arming runs out
    EXPECT_FALSE(armed.active());
    EXPECT_TRUE(t->element("Button_answer").child(0).active());

    EXPECT_EQ(t->tap("Button_answer", 14000), TapOutcome::Armed);
    // 14000 to 17000 is exactly 3000 ms, and the limit is inclusive, so this tap still shows the
    // answer.
    EXPECT_EQ(t->tap("Button_answer", 17000), TapOutcome::Ran);
    EXPECT_TRUE(answer.active());
    EXPECT_FALSE(armed.active());

    // Hiding it takes one tap.
    EXPECT_EQ(t->tap("Button_answer", 17100), TapOutcome::Ran);
    // The hiding tap came 100 ms after the one that showed the answer and still ran, so the 600 ms
    // guard of the deal does not cover this button.
    EXPECT_FALSE(answer.active());

    // A second tap after the three seconds arms again instead.
    EXPECT_EQ(t->tap("Button_answer", 20000), TapOutcome::Armed);
    // 3001 ms after 20000 the first arming is over. The tap is taken as a new first tap, which is
    // why the result is Armed again and the answer stays hidden.
    EXPECT_EQ(t->tap("Button_answer", 23001), TapOutcome::Armed);
    EXPECT_FALSE(answer.active());
}

// A press skips the arming altogether, so a script gets the answer with one command and no clock.
TEST(ArmedAnswer, PressOfTheDriverShowsAtOnce)
{
    auto t = discussion_with_deal({C, C, S});
    ASSERT_TRUE(t->press("Button_answer"));
    EXPECT_TRUE(t->element("Text_answer").active());
}

// Keeps a snapshot from before each counted vote, then undoes the votes one at a time and expects
// the snapshots back in reverse. Both the screen and the round's own numbers have to return.
TEST(UndoVote, EachTapTakesBackTheLatestCountedVote)
{
    // Five players: the third vote reaches the spies' verdict and a wrong number comes between.
    auto t = discussion_with_deal({C, C, C, S, W});
    std::vector<Seen> before;
    EXPECT_FALSE(t->element("Button_undoVote").active());
    for (const char* entry : {"1", "9", "2", "5", "3"}) {
        // There is no seat 9 among five players, so that entry counts nobody and gets no snapshot.
        // If it were recorded as a vote, one undo would appear to do nothing and the comparisons
        // would slip by one.
        const bool counts = std::string(entry) != "9";
        // The snapshot for "2" is taken after the refused "9", so undoing that vote has to bring
        // back the table as the refusal left it, not as it was straight after vote "1".
        if (counts)
            before.push_back(seen(*t));
        vote(*t, entry);
        // One frame runs after each vote here and after each undo below, so both sides of the
        // comparison are taken at the same point.
        t->frames(1);
    }
    // Four counted votes out of five entries. Votes go on being counted after the round is
    // latched, and each of them can be taken back.
    ASSERT_EQ(t->game().part<wordmole::VoteHistory>().votes_to_take_back(), 4u);
    ASSERT_TRUE(t->game().round().stopGame);
    ASSERT_TRUE(t->element("Button_undoVote").visible());

    // The latest snapshot is at the back, so the stack empties in the order the undos run. The
    // trace prints how many votes are still to be taken back.
    while (!before.empty()) {
        SCOPED_TRACE(before.size());
        ASSERT_TRUE(t->press("Button_undoVote"));
        t->frames(1);
        EXPECT_EQ(seen(*t), before.back());
        before.pop_back();
    }
    EXPECT_FALSE(t->element("Button_undoVote").active());
    // All five seats have their role codes again, not merely the right totals.
    EXPECT_EQ(t->game().round().order, (std::vector<int>{C, C, C, S, W}));
}

TEST(UndoVote, TheLastSurvivorOutBringsTheEntryBack)
{
    // With three players, votes 1, 2 and 3 put everybody out. Nobody is left to vote for, so the
    // confirm button goes; one undo leaves one survivor, and the button and the field have to
    // return with him.
    auto t = discussion_with_deal({C, C, S});
    for (const char* entry : {"1", "2", "3"})
        vote(*t, entry);
    ASSERT_FALSE(t->element("Button_confirm").active());
    ASSERT_TRUE(t->press("Button_undoVote"));
    EXPECT_TRUE(t->element("Button_confirm").active());
    EXPECT_TRUE(t->element("InputField_discuss").active());
    EXPECT_EQ(t->game().round().int_survival_total, 1);
}

TEST(UndoVote, EndAndANewRoundClearTheHistory)
{
    // Two separate places clear the history, the end button and the start button. Each is checked
    // with one vote on record beforehand, since a count of 0 would prove nothing if it had been 0
    // already.
    auto t = discussion_with_deal({C, C, C, S});
    vote(*t, "1");
    ASSERT_EQ(t->game().part<wordmole::VoteHistory>().votes_to_take_back(), 1u);
    ASSERT_TRUE(t->press("Button_end"));
    EXPECT_EQ(t->game().part<wordmole::VoteHistory>().votes_to_take_back(), 0u);
    t->settle();

    // Setting control reopens the discussion on the round already dealt, without a new deal, so a
    // vote can be put on record again.
    t->game().main().control = "discuss";
    t->settle();
    vote(*t, "2");
    ASSERT_EQ(t->game().part<wordmole::VoteHistory>().votes_to_take_back(), 1u);
    // Goes to the set-up screen without pressing Button_end, which clears the history itself. The
    // zero after the start would otherwise be its doing.
    t->game().main().control = "ready";
    t->settle();
    ASSERT_TRUE(t->press("Button_start"));
    EXPECT_EQ(t->game().part<wordmole::VoteHistory>().votes_to_take_back(), 0u);
}

TEST(FirstSpeaker, IsALivingPlayerAndShowsWhenTheDiscussionOpens)
{
    // The draw is random, so a single seed could land on a living seat by luck. Twenty seeds make
    // a draw that ignores the seats already out very likely to show up.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        auto t = TestGame::fresh(seed);
        t->settle();
        wordmole::testing::start_known_round(*t, {C, C, C, S, W});
        // Has to be set before control goes to "discuss", because the speaker is drawn as the
        // discussion opens. Seats count from 1, so the living ones at indexes 1 and 3 are players
        // 2 and 4.
        t->game().round().order = {3, C, 3, S, 3};  // three seats already out
        t->game().main().control = "discuss";
        t->settle();
        const auto speaker = t->game().part<wordmole::FirstSpeaker>().first_speaker();
        // An ASSERT, because the lines below dereference the optional.
        ASSERT_TRUE(speaker.has_value());
        EXPECT_TRUE(*speaker == 2 || *speaker == 4);
        EXPECT_EQ(t->element("Text_firstSpeaker").text(), "由 " + std::to_string(*speaker) + "號 先描述");
        EXPECT_TRUE(t->element("Text_firstSpeaker").visible());
    }
}

TEST(FirstSpeaker, IsNamedWhileHeIsInAndTheRoundUndecided)
{
    // Votes are named by whom they hit, not by seat number, because the speaker is drawn and the
    // seats are only known once the discussion is open.
    enum Vote { Other, Speaker, Spy };
    struct Case {
        const char* what;
        std::vector<Vote> votes;
        bool shown;             // after the votes
        // Only the latest vote is taken back. After {Spy, Speaker} the undo returns him to the
        // table, but the round is still decided by the earlier vote, so the label stays hidden.
        // After {Speaker, Other} he is still out.
        bool shown_after_undo;  // after the latest is taken back
    };
    const Case cases[] = {
        {"another player out", {Other}, true, true},
        {"he is out", {Speaker}, false, true},
        {"the round decided", {Spy}, false, true},
        {"decided, then he is out", {Spy, Speaker}, false, false},
        {"he is out, then another player", {Speaker, Other}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto t = discussion_with_deal({C, C, C, C, C, S});
        const auto speaker = t->game().part<wordmole::FirstSpeaker>().first_speaker();
        ASSERT_TRUE(speaker.has_value());
        // Before any vote the seats can be moved: the spy sits next to him, another civilian after.
        const int spy = *speaker % 6 + 1;
        const int other = spy % 6 + 1;
        auto& order = t->game().round().order;
        // Five civilians and one spy, the same numbers as were dealt, so the survivor counts the
        // round already holds stay right although the roles have changed seats.
        order.assign(6, C);
        order[spy - 1] = S;
        auto& label = t->element("Text_firstSpeaker");
        ASSERT_TRUE(label.visible());
        for (const Vote v : c.votes)
            vote(*t, std::to_string(v == Speaker ? *speaker : v == Spy ? spy : other));
        EXPECT_EQ(label.visible(), c.shown);
        ASSERT_TRUE(t->press("Button_undoVote"));
        EXPECT_EQ(label.visible(), c.shown_after_undo);
        // The text is checked even where the label is hidden: going out or deciding the round
        // switches the label off but leaves its words as they were.
        EXPECT_EQ(label.text(), "由 " + std::to_string(*speaker) + "號 先描述");
        // The driver's state keeps the player drawn.
        EXPECT_EQ(t->game().part<wordmole::FirstSpeaker>().first_speaker(), speaker);
    }
}

// Plays the same four rounds twice from seed 42, once with the speaker's label in the scene and
// once without. If the speaker took a number from the sequence that deals seats and words, the
// later deals of the two sessions would part.
TEST(FirstSpeaker, LeavesEverySpecifiedDrawOfASeededSessionAsItWas)
{
    // The same seeded session on the scene as it is and on one without the
    // first speaker's label (the feature off): every specified state the same.
    auto scene = nlohmann::ordered_json::parse(wordmole::scene_text());
    // A std::function, because the lambda calls itself by name; an auto variable can't be used
    // inside its own initialiser. It captures itself by reference, so it must not outlive this
    // test.
    std::function<void(nlohmann::ordered_json&)> strip = [&](nlohmann::ordered_json& node) {
        // The label is renamed, not removed, so its siblings keep their places and elements
        // reached by child number are still the same ones.
        if (node.value("name", "") == "Text_firstSpeaker")
            node["name"] = "Text_firstSpeaker_gone";
        for (auto& child : node["children"])
            strip(child);
    };
    for (auto& root : scene["objects"])
        strip(root);

    // Takes the game over and returns the four deals with the save file. Both sessions run through
    // this one lambda, so they differ in nothing but the scene.
    const auto session = [](std::unique_ptr<TestGame> t, bool feature) {
        t->game().start();
        t->settle();
        std::vector<std::string> rounds;
        // The speaker is drawn after the round's own deal, so an extra draw could not show in the
        // first round. It would show in the rounds that follow.
        for (int round = 0; round < 4; ++round) {
            t->type("InputField_people", "4");
            t->type("InputField_spy", "2");
            t->type("InputField_whiteboard", "1");
            t->press("Button_start");
            t->settle();
            // Presses until the discussion opens. It also stops when a press is refused, so a
            // button that has gone can't keep the loop running.
            while (!t->element("Object_discuss").active() && t->press("Button_showHide"))
                t->frames(1);
            t->settle();
            // Makes sure that the two sessions really differ in the feature; without this the
            // equal results below could come from two identical runs.
            EXPECT_EQ(t->game().part<wordmole::FirstSpeaker>().first_speaker().has_value(), feature);
            const auto& state = t->game().round();
            std::string seen;
            for (int code : state.order)
                seen += std::to_string(code);
            // One string for each round: the seat codes, then the civilians' word and the spies'
            // word. The words are optional, and a missing one is written as empty text.
            rounds.push_back(seen + " " + state.cipher_people.value_or("") + "/" + state.cipher_spy.value_or(""));
            t->press("Button_end");
            t->settle();
        }
        return std::pair(rounds, t->save_file());
    };
    const auto with = session(TestGame::with_scene(wordmole::scene_text(), 42), true);
    const auto without = session(TestGame::with_scene(scene.dump(), 42), false);
    EXPECT_EQ(with.first, without.first);
    EXPECT_EQ(with.second, without.second);  // the same pairs consumed, in the same order
}

TEST(SeatList, ShowsWhoTheSpiesWereAfterTheirWin)
{
    // Vote 1 leaves one civilian, one spy and one blank, which is already a win for the spies.
    auto t = discussion_with_deal({C, S, C, W});
    EXPECT_FALSE(t->element("Text_seats").active());
    vote(*t, "1");
    ASSERT_EQ(t->element("Text_discuss").text(), "<color=#FF6F6FFF>臥底勝利</color>");
    EXPECT_TRUE(t->element("Text_seats").visible());
    // The whole line is compared, colours and spacing included. Seat 1 is still named as a
    // civilian with the mark for being out, so going out doesn't cost a seat its role in the list.
    EXPECT_EQ(t->element("Text_seats").text(),
              "<color=#5EBCF0FF>1號 平民（出局）</color>  <color=#FF6F6FFF>2號 臥底</color>  "
              "<color=#5EBCF0FF>3號 平民</color>  <color=#F8FF81FF>4號 白板</color>");
    // Taking back the deciding vote also takes back the list; otherwise it would give the roles
    // away in a round that is open again.
    ASSERT_TRUE(t->press("Button_undoVote"));
    EXPECT_FALSE(t->element("Text_seats").active());
}

TEST(SeatList, ShowsWithTheAnswer)
{
    auto t = discussion_with_deal({C, C, S});
    ASSERT_TRUE(t->press("Button_answer"));
    // The list follows the answer on the next frame, not within the press itself.
    t->frames(1);
    EXPECT_TRUE(t->element("Text_seats").visible());
}

// Covers each refusal with its own text, and the nearest entries that are still accepted. It
// checks both halves: a reason shows when the start is refused, and none shows when the round
// begins.
TEST(RefusalReasons, StartSaysWhyExactlyWhenTheSetUpRefuses)
{
    struct Case {
        const char* people;
        const char* spy;
        const char* blanks;
        const char* reason;  // nullptr: the round starts
    };
    // The limits lie at their edges: 90 + 5 + 5 is 100 players and refused, 89 + 5 + 5 is 99 and
    // starts. An empty blanks field is allowed, as are a leading space and a plus sign. Full-width
    // digits, a decimal and a number too large get the same answer as letters.
    const Case cases[] = {
        {"", "1", "", "請填平民和臥底人數"},
        {"3", "", "", "請填平民和臥底人數"},
        {"abc", "1", "", "人數請填半形數字的整數"},
        {"３", "1", "", "人數請填半形數字的整數"},
        {"2.5", "1", "", "人數請填半形數字的整數"},
        {"3", "1", "x", "人數請填半形數字的整數"},
        {"99999999999", "1", "", "人數請填半形數字的整數"},
        {"0", "1", "", "平民至少要 2 人，而且要比臥底多"},
        {"1", "1", "", "平民至少要 2 人，而且要比臥底多"},
        {"3", "3", "", "平民至少要 2 人，而且要比臥底多"},
        {"-2", "1", "", "平民至少要 2 人，而且要比臥底多"},
        {"3", "0", "", "臥底至少要 1 人"},
        {"3", "-1", "", "臥底至少要 1 人"},
        {"4", "1", "2", "白板不能比臥底多"},
        {"3", "1", "-1", "白板人數不能是負數"},
        {"90", "5", "5", "最多 99 位玩家"},
        {"2", "1", "", nullptr},
        {" 3", "+1", "1", nullptr},
        {"89", "5", "5", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.people << '/' << c.spy << '/' << c.blanks);
        auto t = TestGame::fresh();
        t->settle();
        t->type("InputField_people", c.people);
        t->type("InputField_spy", c.spy);
        t->type("InputField_whiteboard", c.blanks);
        // With both words typed the round doesn't draw from a list, so a refusal here can only
        // come from the counts.
        t->type("InputField_customPeople", "甲");
        t->type("InputField_customSpy", "乙");
        ASSERT_TRUE(t->press("Button_start"));
        // Read straight after the press, before a frame runs and can move control on from
        // "distribute".
        const bool started = t->game().main().control == "distribute";
        EXPECT_EQ(started, c.reason == nullptr);
        auto& label = t->element("Text_startReason");
        EXPECT_EQ(label.active(), c.reason != nullptr);
        if (c.reason) {
            EXPECT_EQ(label.text(), c.reason);
            // The specified log line stays for the counts the set-up tests.
            t->type("InputField_people", std::string(c.people) + "0");
            // The label goes on the frame after a field changes. Adding "0" makes the entry
            // different in each case, the empty one included, which becomes "0".
            t->frames(1);
            EXPECT_FALSE(label.active()) << "cleared by the next change";
        }
    }
}

TEST(RefusalReasons, AVoteThatCountsNobodySaysWhy)
{
    struct Case {
        const char* entry;
        const char* reason;
    };
    // The range in the text comes from the number of seats, three here. 0 and 4 are the nearest
    // numbers outside it; an empty field and letters get the same answer. Seat 2 is the case that
    // counts, so it must leave the label off.
    const Case cases[] = {
        {"0", "請輸入 1 到 3 的號碼"},   {"4", "請輸入 1 到 3 的號碼"}, {"-1", "請輸入 1 到 3 的號碼"},
        {"abc", "請輸入 1 到 3 的號碼"}, {"", "請輸入 1 到 3 的號碼"},  {"2", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        auto t = discussion_with_deal({C, C, S});
        vote(*t, c.entry);
        auto& label = t->element("Text_voteReason");
        EXPECT_EQ(label.active(), c.reason != nullptr);
        if (c.reason) {
            EXPECT_EQ(label.text(), c.reason);
        }
    }
}

// An empty custom list doesn't stop the start. The round takes its words from list 1, and the
// notice tells the table that the list they chose was not the one used.
TEST(RefusalReasons, AnEmptyCustomListSaysWhichListTheRoundUses)
{
    auto t = TestGame::fresh();
    t->settle();
    t->type("InputField_people", "2");
    t->type("InputField_spy", "1");
    t->choose("自訂二");
    ASSERT_TRUE(t->press("Button_start"));
    t->settle();
    EXPECT_TRUE(t->element("Text_roundNotice").visible());
    EXPECT_EQ(t->element("Text_roundNotice").text(), "自訂二還沒有詞，這局用謎組一的詞");
}

// A hand-edited save can hold a built-in list with no whole pair; a caption that falls back to
// list 1 finds the same. The start says so, and stops as it did.
TEST(RefusalReasons, AListWithoutAPairSaysSo)
{
    struct Case {
        const char* name;
        // Flat list: each two neighbouring entries make one pair, so {"蓮花", "菊花"} is a single pair
        // and an empty vector has none.
        std::vector<std::string> list_1;
        const char* caption;
        const char* reason;  // nullptr: the round starts
    };
    const Case cases[] = {
        {"empty list 1", {}, "謎組一", "這個題庫沒有題目了"},
        {"an empty custom list falls back to it", {}, "自訂三", "這個題庫沒有題目了"},
        {"one pair left", {"蓮花", "菊花"}, "謎組一", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wordmole::Data data = wordmole::testing::small_record();
        // Only list 1 is replaced in the small record. The file is then loaded as any save would
        // be, which is how a list without pairs gets into the game.
        data.puzzle_default_1 = c.list_1;
        auto t = TestGame::with_save_file(wordmole::testing::file_of(data));
        t->settle();
        t->type("InputField_people", "2");
        t->type("InputField_spy", "1");
        t->choose(c.caption);
        ASSERT_TRUE(t->press("Button_start"));
        auto& label = t->element("Text_startReason");
        EXPECT_EQ(label.active(), c.reason != nullptr);
        if (c.reason) {
            EXPECT_EQ(label.text(), c.reason);
            // Still on the set-up screen, so the refused start has left the game where it was.
            EXPECT_EQ(t->game().main().control, "ready_OK");
        }
    }
}

TEST(Editor, SaysHowManyPairsWereSavedAndWhichHalfRowsWereNot)
{
    auto t = TestGame::fresh();
    t->settle();
    t->game().call("goToCustoming", &t->element("Button_custom1"));
    t->settle();
    // Each child is one row. Within a row, children 0 and 1 are the two word fields, child 2 is
    // the mark for a half-filled row and child 3 is the delete button.
    auto& rows = t->element("Object_customing").child(1).child(0);
    rows.child(0).child(0).set_text("貓");
    rows.child(0).child(1).set_text("狗");
    rows.child(2).child(0).set_text("只有一格");
    rows.child(4).child(1).set_text("另一格");
    // Reading the log also empties it. This drops what opening the editor wrote, so the check
    // below sees only the lines of the save.
    t->log();
    ASSERT_TRUE(t->press("Button_save"));
    EXPECT_EQ(t->log(), std::vector<std::string>{"成功存檔"});  // the half rows stay unsaved
    EXPECT_EQ(t->element("Text_saveReport").text(), "已儲存，共 1 對；第 3、5 列只填了一格，沒有儲存");
    EXPECT_TRUE(t->element("Text_saveReport").visible());
    // Collects the marked rows counted from 1, as the report does, so rows 2 and 4 of the code
    // come out as 3 and 5.
    const auto marked = [&] {
        std::vector<int> rows_marked;
        for (int r = 0; r < rows.child_count(); ++r) {
            if (rows.child(r).child(2).visible())
                rows_marked.push_back(r + 1);
        }
        return rows_marked;
    };
    EXPECT_EQ(marked(), (std::vector<int>{3, 5}));
    rows.child(2).child(1).set_text("補上");  // row 3 mended: its mark goes
    t->frames(1);
    EXPECT_EQ(marked(), (std::vector<int>{5}));

    // The menu counts the stored pairs of every list.
    ASSERT_TRUE(t->press("Button_toCustom"));
    t->settle();
    // Row 3 was mended but not saved, so the menu counts the one stored pair and not the two on
    // screen.
    EXPECT_EQ(t->element("Text_customCount1").text(), "1 對");
    EXPECT_EQ(t->element("Text_customCount2").text(), "0 對");
}

TEST(Editor, LeavingWithUnsavedEditsAsksOnce)
{
    auto t = TestGame::fresh();
    t->settle();
    t->game().call("goToCustoming", &t->element("Button_custom1"));
    t->settle();
    t->element("Object_customing").child(1).child(0).child(0).child(0).set_text("貓");
    // The first tap only asks and keeps the editor open. The second, 500 ms later, leaves and
    // gives up the edits; that is less than the deal's 600 ms guard, which does not apply here.
    EXPECT_EQ(t->tap("Button_toCustom", 0), TapOutcome::Asked);
    EXPECT_EQ(t->element("Text_saveReport").text(), "還有修改沒儲存；再按一次「返回」會放棄這些修改");
    EXPECT_EQ(t->game().main().control, "customing_OK");
    EXPECT_EQ(t->tap("Button_toCustom", 500), TapOutcome::Ran);
    EXPECT_EQ(t->game().main().control, "custom");
}

TEST(Driver, TapAndClockAnswerWhatTheTapCameTo)
{
    // Declared before the driver so that it is destroyed after it: the folder has to be there for
    // as long as the driver can write to it.
    wordmole::testing::TemporaryDirectory directory;
    wordmole::Driver driver(std::make_unique<platform::DiskStorage>(directory.path().string()),
                            platform::RandomSource(3));
    // One session, run in this order. Button_answer is hidden because no discussion is open yet,
    // and the start at 20 can only run because the two lines before it filled in the counts.
    // Answers are compared as exact text.
    const std::pair<const char*, const char*> lines[] = {
        {"frames 2", R"({"ok":true})"},
        {"tap Button_answer 10", R"({"error":"hidden"})"},
        {"tap Button_start x", R"({"error":"MS must be a count of milliseconds from 0"})"},
        {"type InputField_people 2", R"({"ok":true})"},
        {"type InputField_spy 1", R"({"ok":true})"},
        {"tap Button_start 20", R"({"ok":true,"tap":"ran"})"},
        {"clock 30", R"({"ok":true})"},
    };
    for (const auto& [line, answer] : lines) {
        SCOPED_TRACE(line);
        EXPECT_EQ(driver.handle(line), answer);
    }
    const auto state = nlohmann::json::parse(driver.handle("state"));
    EXPECT_EQ(state.at("Party").at("votesToTakeBack"), 0);
    EXPECT_EQ(state.at("Party").at("answerArmed"), false);
}

TEST(Driver, UndoGivesBackTheRoundStateOfTheSameRoundExactly)
{
    wordmole::testing::TemporaryDirectory directory;
    wordmole::Driver driver(std::make_unique<platform::DiskStorage>(directory.path().string()),
                            platform::RandomSource(11));
    for (const char* line : {"frames 2", "type InputField_people 3", "type InputField_spy 1",
                             "type InputField_whiteboard 1", "press Button_start", "frames 2"})
        driver.handle(line);
    // Eleven presses deal to five players: one hide of nobody, then a reveal and a hide for each.
    for (int tap = 0; tap < 11; ++tap)
        driver.handle("press Button_showHide");
    driver.handle("frames 2");
    // Reads the round through the driver's own commands, its numbers as JSON and three lines of
    // the screen as the raw answers, so the comparison covers what a script would see.
    const auto round = [&] {
        auto state = nlohmann::json::parse(driver.handle("state"));
        return std::pair(state.at("Temporality"),
                         driver.handle("get Text_identity") + driver.handle("get Text_survival")
                             + driver.handle("get Text_discuss"));
    };
    ASSERT_EQ(round().first.at("int_survival_total"), 5);
    std::vector<std::pair<nlohmann::json, std::string>> before;
    // The roles are dealt at random here, so the test doesn't say who goes out; it only requires
    // each undo to give back what was read before that vote.
    for (const char* number : {"4", "2", "5"}) {
        before.push_back(round());
        driver.handle(std::string("type InputField_discuss ") + number);
        driver.handle("press Button_confirm");
    }
    while (!before.empty()) {
        SCOPED_TRACE(before.size());
        EXPECT_EQ(driver.handle("press Button_undoVote"), R"({"ok":true})");
        EXPECT_EQ(round(), before.back());
        before.pop_back();
    }
    // Three votes and three undos leave nothing to take back, so a fourth press finds the button
    // hidden.
    EXPECT_EQ(driver.handle("press Button_undoVote"), R"({"error":"hidden"})");
}

namespace {

// A data directory in memory whose writes can be made to fail, as a full disk does.
class FailingStorage final : public platform::Storage {
public:
    std::string data_path() const override { return "memory"; }
    bool exists(const std::string& path) override { return m_files.file(path) != nullptr; }
    std::string read_text(const std::string& path) override { return m_files.read_text(path); }
    void write_text(const std::string& path, std::string_view text) override
    {
        // Throws before anything is stored, so a failed write leaves the previous content of the
        // file as it was.
        if (failing)
            throw platform::Failure("disk full");
        m_files.write_text(path, text);
    }
    // Off at first, so that the game can start up and write normally; a test turns it on just
    // before the save it wants to fail.
    bool failing = false;

private:
    wordmole::testing::MemoryStorage m_files;
};

// A whole game on storage that can be told to fail. TestGame isn't used here because the test has
// to reach the storage itself.
struct FailingGame {
    platform::DebugLog log;
    FailingStorage storage;
    platform::RandomSource random{1};
    // Built from the three members above. Members are initialised in the order they are declared,
    // so this one has to stay last.
    wordmole::Game game{log, storage, random};

    FailingGame()
    {
        game.start();
        frames(2);
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            game.frame();
    }
    // Dereferences the result of the search at once, so the name has to be one that the scene
    // holds.
    platform::Element& element(std::string_view name) { return *game.scene().find(name); }
};

}

TEST(Editor, AFailedSaveIsReportedAndTheUnsavedEditsStillAsk)
{
    FailingGame g;
    g.game.call("goToCustoming", &g.element("Button_custom1"));
    g.frames(2);
    auto& row = g.element("Row_1");
    row.child(0).set_text("貓");
    row.child(1).set_text("狗");
    // Turned on only now, after the editor is open and the row is filled, so the save is the step
    // that fails.
    g.storage.failing = true;
    // The tap still counts as run, since the button did its work. The failure is told in the
    // report and does not come out as an exception or another outcome.
    ASSERT_EQ(g.game.tap(g.element("Button_save"), 0), TapOutcome::Ran);
    // The report says which rows the list holds: here none.
    EXPECT_EQ(g.element("Text_saveReport").text(), "儲存失敗：第 1 列沒有儲存；請再按一次儲存");
    // After a failed save the row exists only on screen, so leaving has to ask as it does for
    // edits that were never saved.
    EXPECT_EQ(g.game.tap(g.element("Button_toCustom"), 100), TapOutcome::Asked);
}

// The title changes only together with a successful save; otherwise the screen would show a choice
// that the file doesn't hold.
TEST(TitleToggle, AFailedSaveLeavesTheTitleAsItWas)
{
    FailingGame g;
    const std::string before = g.element("Text_title").text();
    g.storage.failing = true;
    ASSERT_EQ(g.game.tap(g.element("Button_language"), 0), TapOutcome::Ran);
    EXPECT_EQ(g.element("Text_title").text(), before);
}

TEST(RoundNotice, ShowsOnlyForACustomListThatIsReallyEmpty)
{
    struct Case {
        bool filled;
        bool notice;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.filled);
        auto t = TestGame::fresh();
        t->settle();
        if (c.filled) {
            // Position 4 in the flat list is the third row, as each row takes two entries. The
            // rows before it are empty, so a check that looked only at the start of the list would
            // wrongly call it empty.
            t->game().main().SaveData("custom2", 4, "月亮", "太陽");
        }
        t->type("InputField_people", "2");
        t->type("InputField_spy", "1");
        t->choose("自訂二");
        ASSERT_TRUE(t->press("Button_start"));
        t->settle();
        EXPECT_EQ(t->element("Text_roundNotice").visible(), c.notice);
        if (c.filled) {
            // The list holds one pair, so the draw has no choice. The first word goes to the
            // civilians and the second to the spies.
            EXPECT_EQ(t->game().round().cipher_people, "月亮");
            EXPECT_EQ(t->game().round().cipher_spy, "太陽");
        }
    }
}

TEST(RefusalReasons, AVoteForTheLastSeatAlreadyOutGetsTheIdentityLineAndNoReason)
{
    // Seat 4 is the highest number allowed, so the second vote is within range and must not get
    // the text about the range. It gets the line about a player who is already out.
    auto t = discussion_with_deal({C, C, C, S});
    vote(*t, "4");
    vote(*t, "4");
    EXPECT_EQ(t->element("Text_identity").text(), "他已經掛了");
    EXPECT_TRUE(t->element("Text_identity").visible());
    EXPECT_FALSE(t->element("Text_voteReason").active());
}

TEST(Editor, HalfRowsAreMarkedOnlyAfterSaving)
{
    auto t = TestGame::fresh();
    t->settle();
    t->game().call("goToCustoming", &t->element("Button_custom1"));
    t->settle();
    auto& row = t->element("Row_2");
    row.child(0).set_text("只有一格");
    // Several frames pass with the row half filled, to show that time alone doesn't bring the
    // mark; only the save does.
    t->frames(3);
    EXPECT_FALSE(row.child(2).active()) << "marked while being typed";
    ASSERT_TRUE(t->press("Button_save"));
    EXPECT_TRUE(row.child(2).visible());
}

TEST(ArmedAnswer, RunsOutAtExactlyThreeSecondsWithoutAFrame)
{
    auto t = discussion_with_deal({C, C, S});
    ASSERT_EQ(t->tap("Button_answer", 10000), TapOutcome::Armed);
    // 13000 is exactly three seconds after the tap and still armed; 13001 is not. No frame runs
    // between the calls, so the clock call itself has to end the arming and hide the label.
    t->game().clock(13000);
    EXPECT_TRUE(t->game().part<wordmole::TapFilter>().answer_armed());
    t->game().clock(13001);
    EXPECT_FALSE(t->game().part<wordmole::TapFilter>().answer_armed());
    EXPECT_FALSE(t->element("Text_answerArmed").active());
}

namespace {

// A three-player round dealt on the set-up screen, played to its end and back to set-up.
void play_round_and_end(TestGame& t)
{
    // Types the two counts but leaves the word fields alone: the caller sets those first, and they
    // decide whether the round uses typed words or a list. The ASSERTs end only this helper, not
    // the test that calls it.
    t.type("InputField_people", "2");
    t.type("InputField_spy", "1");
    ASSERT_TRUE(t.press("Button_start"));
    t.settle();
    // Seven presses for three players: the hide of nobody, then a reveal and a hide for each.
    for (int step = 0; step < 7; ++step)
        ASSERT_TRUE(t.press("Button_showHide"));
    t.settle();
    ASSERT_EQ(t.game().main().control, "discuss_OK");
    ASSERT_TRUE(t.press("Button_end"));
    t.settle();
}

}

TEST(TypedWords, TheNoticeFollowsARoundDealtFromThemUntilAFieldChangesOrIsCleared)
{
    struct Case {
        const char* name;
        std::string people, spy;               // typed before the round
        std::function<void(TestGame&)> after;  // on the set-up screen once the round ended
        bool notice;
    };
    // The notice needs both words typed before the round and both fields untouched since. A visit
    // to another screen doesn't count as a change, which the introduction case shows.
    const Case cases[] = {
        {"typed words", "甲", "乙", [](TestGame&) {}, true},
        {"from a list", "", "", [](TestGame&) {}, false},
        {"one typed word: from a list", "甲", "", [](TestGame&) {}, false},
        {"a field edited", "甲", "乙", [](TestGame& t) { t.type("InputField_customSpy", "丙"); }, false},
        {"a field emptied", "甲", "乙", [](TestGame& t) { t.type("InputField_customPeople", ""); }, false},
        {"to the introduction and back", "甲", "乙",
         [](TestGame& t) {
             ASSERT_TRUE(t.press("Button_introduction"));
             t.settle();
             t.game().call("goToReady");
             t.settle();
         },
         true},
        // Only the round itself says where its words came from.
        {"a list's words typed afterwards", "", "",
         [](TestGame& t) {
             // The fields now hold the very words of the last round, yet no notice may show.
             // Comparing the fields with the round's words would get this wrong.
             t.type("InputField_customPeople", t.game().round().cipher_people.value_or(""));
             t.type("InputField_customSpy", t.game().round().cipher_spy.value_or(""));
             ASSERT_TRUE(t.press("Button_introduction"));
             t.settle();
             t.game().call("goToReady");
             t.settle();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = TestGame::fresh();
        t->settle();
        t->type("InputField_customPeople", c.people);
        t->type("InputField_customSpy", c.spy);
        play_round_and_end(*t);
        c.after(*t);
        t->frames(1);
        EXPECT_EQ(t->element("Group_typedWords").visible(), c.notice);
        // The text is the same whether the group is shown or not; only the group's visibility
        // carries the answer.
        EXPECT_EQ(t->element("Text_typedWords").text(), "上一局用了這兩個詞");
    }
}

TEST(TypedWords, TheClearButtonEmptiesBothFieldsAndTheNextRoundComesFromTheList)
{
    auto t = TestGame::fresh();
    t->settle();
    t->type("InputField_customPeople", "甲");
    t->type("InputField_customSpy", "乙");
    play_round_and_end(*t);
    ASSERT_TRUE(t->element("Group_typedWords").visible());
    EXPECT_EQ(t->tap("Button_clearTypedWords", 0), TapOutcome::Ran);
    // Each field keeps its text and also a label child that displays it. Both have to be emptied,
    // or the old word would stay on screen over an empty field.
    for (const char* field : {"InputField_customPeople", "InputField_customSpy"}) {
        EXPECT_EQ(t->element(field).text(), "") << field;
        EXPECT_EQ(t->element(field).child(0).text(), "") << field << "'s label";
    }
    EXPECT_FALSE(t->element("Group_typedWords").active());
    // The same set-up played again with the fields empty. The words now come from the list, and
    // the notice stays away after this round as well.
    play_round_and_end(*t);
    EXPECT_NE(t->game().round().cipher_people, "甲");
    EXPECT_FALSE(t->element("Group_typedWords").active());
}

namespace {

// The editor open on list 1, which stores `pairs` at rows 0, 1, ...
std::unique_ptr<TestGame> editor_with(const std::vector<std::pair<std::string, std::string>>& pairs)
{
    auto t = TestGame::fresh();
    t->settle();
    // Row r starts at entry 2 * r of the flat list, so the second pair is written from entry 2 and
    // the third from entry 4.
    for (std::size_t r = 0; r < pairs.size(); ++r)
        t->game().main().SaveData("custom1", static_cast<int>(2 * r), pairs[r].first, pairs[r].second);
    t->game().call("goToCustoming", &t->element("Button_custom1"));
    t->settle();
    // Drops the log lines written while storing and opening, so a test sees only those of its own
    // steps.
    t->log();
    return t;
}

platform::Element& row(TestGame& t, int r)
{
    // r counts from 0, while the report on screen counts from 1: row 1 here is "第 2 列" there.
    return t.editor_row(r);
}

std::string menu_count(TestGame& t)
{
    // Leaves by a tap and not a press so that a question about unsaved edits shows up as a
    // failure. The late time keeps it far from any tap the test made before.
    EXPECT_EQ(t.tap("Button_toCustom", 100000), TapOutcome::Ran) << "the editor asked before leaving";
    t.settle();
    const std::string count = t.element("Text_customCount1").text();
    // Opens the editor again so that the caller is back where it was. The rows are then filled
    // from what is stored, which lets a caller check that a change has lasted.
    t.game().call("goToCustoming", &t.element("Button_custom1"));
    t.settle();
    return count;
}

}

TEST(Editor, DeleteStoresTwoEmptyWordsAtItsRowOnly)
{
    auto t = editor_with({{"貓", "狗"}, {"月亮", "太陽"}, {"茶", "咖啡"}});
    t->frames(1);
    EXPECT_TRUE(row(*t, 1).child(3).visible());
    EXPECT_FALSE(row(*t, 3).child(3).visible()) << "an empty row offers no delete";
    // The file as it was, with only entries 2 and 3 emptied, which is row 1. Comparing the whole
    // file proves that no other entry changed and that the rows below did not move up.
    nlohmann::json expected = nlohmann::json::parse(t->save_file());
    expected["puzzle_custom_1"][2] = "";
    expected["puzzle_custom_1"][3] = "";

    EXPECT_EQ(t->game().tap(row(*t, 1).child(3), 0), TapOutcome::Ran);
    EXPECT_EQ(nlohmann::json::parse(t->save_file()), expected);
    EXPECT_EQ(t->log(), std::vector<std::string>{"成功存檔"});
    EXPECT_EQ(row(*t, 1).child(0).text(), "");
    EXPECT_EQ(row(*t, 1).child(1).text(), "");
    EXPECT_EQ(row(*t, 0).child(0).text(), "貓");
    EXPECT_EQ(t->element("Text_saveReport").text(), "已刪除第 2 列，共 2 對");
    EXPECT_TRUE(t->element("Text_saveReport").visible());
    t->frames(1);
    EXPECT_FALSE(row(*t, 1).child(3).visible()) << "a deleted row still offers a delete";
    // menu_count also expects to leave without being asked, so a delete is stored at once and
    // doesn't count as an unsaved edit.
    EXPECT_EQ(menu_count(*t), "2 對");
    // Opened again, the row stays empty: the pair is gone from the file.
    EXPECT_EQ(row(*t, 1).child(0).text(), "");
    // The third pair is still in the third row: the gap stays, and later rows keep their places.
    EXPECT_EQ(row(*t, 2).child(1).text(), "咖啡");
}

// The report and the menu must agree on the number of pairs in the store, not on screen. Each case
// starts from three stored pairs and makes them differ from the fields in its own way.
TEST(Editor, ReportAndMenuCountTheSameStoredPairs)
{
    struct Case {
        const char* name;
        std::function<void(TestGame&)> edit;
        std::string report;
        std::string menu;
    };
    // Filling row 4 while row 3 stays empty still gives four pairs, so gaps aren't counted. The
    // half row at index 5 is reported as row 6 and adds nothing.
    const Case cases[] = {
        {"one row added",
         [](TestGame& t) {
             row(t, 4).child(0).set_text("山");
             row(t, 4).child(1).set_text("海");
         },
         "已儲存，共 4 對", "4 對"},
        // A stored pair whose fields are emptied is not saved, so it stays stored and counted.
        {"a stored row emptied",
         [](TestGame& t) {
             row(t, 0).child(0).set_text("");
             row(t, 0).child(1).set_text("");
         },
         "已儲存，共 3 對", "3 對"},
        {"a half row", [](TestGame& t) { row(t, 5).child(0).set_text("雲"); },
         "已儲存，共 3 對；第 6 列只填了一格，沒有儲存", "3 對"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = editor_with({{"貓", "狗"}, {"月亮", "太陽"}, {"茶", "咖啡"}});
        c.edit(*t);
        ASSERT_TRUE(t->press("Button_save"));
        EXPECT_EQ(t->element("Text_saveReport").text(), c.report);
        // Leaving must not ask in any of the three cases: once a save has gone through, neither an
        // emptied row nor a half row counts as an unsaved edit.
        EXPECT_EQ(menu_count(*t), c.menu);
    }
}
