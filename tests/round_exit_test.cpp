// Ways out of a round and back through the screens: 結束這局 asking for a second
// tap until a verdict, 重新設定 leaving the deal, and the back gesture.
#include "driver.hpp"
#include "flow/button.hpp"
#include "flow/main.hpp"
#include "game/game.hpp"
#include "party/tap_filter.hpp"
#include "platform/element.hpp"
#include "round/temporality.hpp"
#include "support/round_fixture.hpp"
#include "support/test_game.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

using wordmole::TapOutcome;
using wordmole::testing::discussion_with_deal;
using wordmole::testing::game_with_deal;
using wordmole::testing::TestGame;
using wordmole::testing::vote;

namespace {

using namespace wordmole::testing::roles;

// The screen the game shows once pending requests are promoted.
std::string screen_after(TestGame& t)
{
    // A bare request such as "discuss" reads "discuss_OK" once it has been carried out, so control
    // read without settling first would still hold the request and not the screen.
    t.settle();
    return t.game().main().control;
}

}

// Every row starts its own discussion and makes its first tap at 10000 ms, so the rows differ only
// in the verdict, the clock and the time of the second tap.
TEST(ArmedEnd, EndsAnUndecidedRoundOnlyAtASecondTapWithinThreeSeconds)
{
    struct Case {
        const char* what;
        bool decided;
        std::optional<std::int64_t> clock;  // told between the taps
        std::optional<std::int64_t> second;
        TapOutcome first_outcome;
        // Dereferenced whenever second is set, so a row must give both or neither.
        std::optional<TapOutcome> second_outcome;
    };
    // The window includes its last millisecond: 13000 - 10000 = 3000 still ends the round, while
    // 13001 is past it. A second tap that comes too late is not lost but opens a window of its
    // own, which is why it answers Armed again.
    const Case cases[] = {
        {"a first tap only arms", false, {}, {}, TapOutcome::Armed, {}},
        {"a second tap at 3 s ends", false, {}, 13000, TapOutcome::Armed, TapOutcome::Ran},
        {"the clock past 3 s disarms", false, 13001, 13500, TapOutcome::Armed, TapOutcome::Armed},
        {"a second tap past 3 s arms again", false, {}, 13001, TapOutcome::Armed, TapOutcome::Armed},
        {"after a verdict one tap ends", true, {}, {}, TapOutcome::Ran, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto t = discussion_with_deal({C, C, S});
        if (c.decided)
            vote(*t, "3");  // the spy is out: civilians win
        // The armed line and the button's caption stand in for each other: while one is active the
        // other is not. Both are references into the game held by t, so they must not outlive it.
        auto& line = t->element("Text_endArmed");
        auto& caption = t->element("Button_end").child(0);

        EXPECT_EQ(t->tap("Button_end", 10000), c.first_outcome);
        if (c.first_outcome == TapOutcome::Armed) {
            EXPECT_TRUE(line.visible());
            EXPECT_EQ(line.text(), "再按一次結束這局");
            EXPECT_FALSE(caption.active());
        }
        // The clock alone takes the question down, with no tap needed. These checks come before
        // the second tap, which would put the line up again.
        if (c.clock) {
            t->game().clock(*c.clock);
            EXPECT_FALSE(line.active());
            EXPECT_TRUE(caption.active());
        }
        // Holds the outcome of the latest tap, from which the two closing checks are derived. A
        // row that gives a clock past the window must therefore also give a second tap, or last
        // would still say Armed with the line already gone.
        TapOutcome last = c.first_outcome;
        if (c.second) {
            last = t->tap("Button_end", *c.second);
            EXPECT_EQ(last, *c.second_outcome);
        }
        // Checked before screen_after, which settles the game and so moves it on.
        EXPECT_EQ(line.active(), last == TapOutcome::Armed);
        EXPECT_EQ(screen_after(*t), last == TapOutcome::Ran ? "ready_OK" : "discuss_OK");
    }
}

// The window belongs to tap alone: press and call carry no time, and here they get past the
// question without arming anything.
TEST(ArmedEnd, PressCallAndOtherCommands)
{
    // press and call end an undecided round at once, as before.
    for (const char* how : {"press", "call"}) {
        SCOPED_TRACE(how);
        auto t = discussion_with_deal({C, C, S});
        // The conversion to std::string makes this compare the characters; two const char pointers
        // would compare addresses.
        if (std::string(how) == "press")
            ASSERT_TRUE(t->press("Button_end"));
        else
            ASSERT_TRUE(t->game().call("end"));
        EXPECT_EQ(screen_after(*t), "ready_OK");
    }
    // A vote between the two taps ends the question: the next tap asks again.
    auto t = discussion_with_deal({C, C, C, C, S});
    // Five seats leave the round undecided after one civilian is voted out. With a verdict the
    // later tap would end the round at once and the test would show nothing about the question.
    ASSERT_EQ(t->tap("Button_end", 0), TapOutcome::Armed);
    vote(*t, "1");
    EXPECT_FALSE(t->element("Text_endArmed").active());
    // 500 ms is well inside the window opened at 0, so Armed here can come only from the vote
    // having closed that window.
    EXPECT_EQ(t->tap("Button_end", 500), TapOutcome::Armed);
}

// Each row plays one deal up to a chosen moment, leaves it by the redeal button, then starts again
// to see that the second deal begins from a clean state while the counts and the consumed pair
// stay as they were.
TEST(Redeal, LeavesTheDealForSetUpWithTheCountsKept)
{
    struct Case {
        const char* what;
        int distribution_taps;  // before 重新設定
        bool asks;
    };
    const Case cases[] = {
        {"before any word: at once", 0, false},
        {"a word on screen (the first tap shows player 1's): asks", 1, true},
        {"a word seen and hidden: asks", 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto t = TestGame::fresh();
        t->settle();
        t->type("InputField_people", "3");
        t->type("InputField_spy", "1");
        ASSERT_TRUE(t->press("Button_start"));
        ASSERT_EQ(screen_after(*t), "distribute_OK");
        // Parses the save file anew on each call, so it reports what has been written by then. The
        // words are counted singly: one deal lowers the size by 2.
        const auto pairs_left = [&] { return nlohmann::json::parse(t->save_file()).at("puzzle_default_1").size(); };
        // Taken after the first deal, so that deal's own draw is already in the baseline and
        // leaving must not change the number.
        const auto after_first_deal = pairs_left();
        std::int64_t ms = 0;
        for (int i = 0; i < c.distribution_taps; ++i)
            ASSERT_EQ(t->tap("Button_showHide", ms += 1000), TapOutcome::Ran);

        if (c.asks) {
            // With one distribution tap at 1000 this tap falls at 2000, the clock at 5001 runs the
            // question out, and the tap at 6000 arms it afresh.
            ASSERT_EQ(t->tap("Button_redeal", ms += 1000), TapOutcome::Armed);
            EXPECT_TRUE(t->element("Text_redealArmed").visible());
            EXPECT_EQ(t->element("Text_redealArmed").text(), "再按一次重新設定");
            EXPECT_FALSE(t->element("Button_redeal").child(0).active());
            t->game().clock(ms + 3001);  // runs out on the clock
            EXPECT_FALSE(t->element("Text_redealArmed").active());
            EXPECT_EQ(t->tap("Button_redeal", ms += 4000), TapOutcome::Armed);
        }
        // In the asking rows this is the confirming tap, 2999 ms after the last arming and so just
        // inside the window. In the row that does not ask it is the first tap of all and must run
        // by itself.
        EXPECT_EQ(t->tap("Button_redeal", ms + 2999), TapOutcome::Ran);
        EXPECT_EQ(screen_after(*t), "ready_OK");
        EXPECT_FALSE(t->element("Text_cipher").active());
        EXPECT_EQ(t->element("InputField_people").text(), "3");
        EXPECT_EQ(t->element("InputField_spy").text(), "1");
        EXPECT_EQ(pairs_left(), after_first_deal);  // the drawn pair stays consumed

        // The next start deals a fresh pair, and the first tap shows player 1's word.
        ASSERT_TRUE(t->press("Button_start"));
        ASSERT_EQ(screen_after(*t), "distribute_OK");
        // One more pair is gone, which shows that the second start drew again and did not reuse
        // the pair of the abandoned deal.
        EXPECT_EQ(pairs_left(), after_first_deal - 2);
        // Step 3 waits to show player 1's word, since (3 + 1) / 4 = 1. A second deal in the same
        // game starts here, past the hide step of nobody.
        EXPECT_EQ(t->game().button().current_step(), 3);
        EXPECT_EQ(t->element("Text_playerNumber").text(), "玩家1");
        EXPECT_EQ(t->element("Text_remind").text(), "點擊顯示暗號");
        ASSERT_EQ(t->tap("Button_showHide", ms + 10000), TapOutcome::Ran);
        EXPECT_TRUE(t->element("Text_cipher").active());
        EXPECT_EQ(t->element("Text_playerNumber").text(), "玩家1");
    }
}

// The mark that a word was seen belongs to one deal. If it outlived the redeal, the last tap would
// answer Armed although nobody has looked at the new words.
TEST(Redeal, ANewDealIsUnseenAgain)
{
    auto t = game_with_deal({C, C, S});
    ASSERT_EQ(t->tap("Button_showHide", 1000), TapOutcome::Ran);
    ASSERT_EQ(t->tap("Button_showHide", 2000), TapOutcome::Ran);  // player 1 sees his word
    ASSERT_TRUE(t->press("Button_redeal"));                       // press runs at once
    ASSERT_EQ(screen_after(*t), "ready_OK");
    ASSERT_TRUE(t->press("Button_start"));
    ASSERT_EQ(screen_after(*t), "distribute_OK");
    EXPECT_EQ(t->tap("Button_redeal", 5000), TapOutcome::Ran);
}

TEST(BackGesture, TapsWhatEachScreenOffersAsItsWayBack)
{
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture; all they need
        // comes through the TestGame argument.
        void (*reach)(TestGame&);
        std::optional<TapOutcome> outcome;  // none: back leaves the page
        const char* screen_after;
    };
    const Case cases[] = {
        {"set-up: leaves the page", [](TestGame&) {}, std::nullopt, "ready_OK"},
        {"introduction: 返回", [](TestGame& t) { t.press("Button_introduction"); }, TapOutcome::Ran, "ready_OK"},
        {"custom-list menu: 返回", [](TestGame& t) { t.press("Button_option"); }, TapOutcome::Ran, "ready_OK"},
        {"editor: 返回 to the menu",
         [](TestGame& t) {
             // The menu request has to be carried out before the press that belongs to the next
             // screen, hence the settle between the two.
             t.press("Button_option");
             t.settle();
             t.press("Button_custom1");
         },
         TapOutcome::Ran, "custom_OK"},
        {"editor with unsaved edits: asks",
         [](TestGame& t) {
             t.press("Button_option");
             t.settle();
             t.press("Button_custom1");
             t.settle();
             // The text is put into the row without saving, which makes back ask and leave the
             // editor where it is.
             t.element("Rows").child(0).child(0).set_text("貓");
         },
         TapOutcome::Asked, "customing_OK"},
        {"deal nobody has seen: 重新設定 at once",
         [](TestGame& t) {
             wordmole::testing::start_known_round(t, {C, C, S});
         },
         TapOutcome::Ran, "ready_OK"},
        {"deal with a word seen: 重新設定 armed",
         [](TestGame& t) {
             wordmole::testing::start_known_round(t, {C, C, S});
             // Two presses are needed: the first is the hide step of nobody, the second shows
             // player 1's word. After one alone, back would leave at once as in the row above.
             t.press("Button_showHide");
             t.press("Button_showHide");
         },
         TapOutcome::Armed, "distribute_OK"},
        {"discussion: 結束這局 armed",
         [](TestGame& t) {
             wordmole::testing::start_known_round(t, {C, C, S});
             // Requests the discussion directly instead of pressing through all the seats; the
             // settle after reach lays it out.
             t.game().main().control = "discuss";
         },
         TapOutcome::Armed, "discuss_OK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto t = TestGame::fresh();
        t->settle();
        c.reach(*t);
        t->settle();
        EXPECT_EQ(t->game().back(1000), c.outcome);
        EXPECT_EQ(screen_after(*t), c.screen_after);
    }
}

TEST(BackGesture, TwiceDuringARoundEndsIt)
{
    for (const char* screen : {"distribute", "discuss"}) {
        SCOPED_TRACE(screen);
        auto t = game_with_deal({C, C, S});
        // A word must have been seen, or the first back on the distribute screen would run at once
        // and never arm.
        t->press("Button_showHide");
        t->press("Button_showHide");
        t->game().main().control = screen;
        t->settle();
        ASSERT_EQ(t->game().back(1000), TapOutcome::Armed);
        // 3500 - 1000 = 2500 ms, inside the window, so the second back counts as the confirming
        // tap.
        EXPECT_EQ(t->game().back(3500), TapOutcome::Ran);
        EXPECT_EQ(screen_after(*t), "ready_OK");
    }
}

TEST(Driver, TapAndBackAnswerTheArmedWayOut)
{
    // Declared before the driver so that it is destroyed after it, and the storage never loses its
    // directory while in use.
    wordmole::testing::TemporaryDirectory directory;
    wordmole::Driver driver(std::make_unique<platform::DiskStorage>(directory.path().string()),
                            platform::RandomSource(3));
    // One continuous session, so the order matters: each line acts on the screen left by those
    // before it, and "frames 2" lets a requested screen appear before the next command uses it.
    const std::pair<const char*, const char*> lines[] = {
        {"frames 2", R"({"ok":true})"},
        {"back 5", R"({"ok":true,"back":null})"},
        {"press Button_introduction", R"({"ok":true})"},
        {"frames 2", R"({"ok":true})"},
        {"back 10", R"({"ok":true,"back":"Button_introductionBack","tap":"ran"})"},
        {"frames 2", R"({"ok":true})"},
        {"type InputField_people 2", R"({"ok":true})"},
        {"type InputField_spy 1", R"({"ok":true})"},
        {"tap Button_start 400", R"({"ok":true,"tap":"ran"})"},
        {"frames 2", R"({"ok":true})"},
        {"press Button_showHide", R"({"ok":true})"},
        {"press Button_showHide", R"({"ok":true})"},
        {"tap Button_redeal 800", R"({"ok":true,"tap":"armed"})"},
        {"back 1200", R"({"ok":true,"back":"Button_redeal","tap":"ran"})"},
        {"frames 2", R"({"ok":true})"},
        {"tap Button_start 1600", R"({"ok":true,"tap":"ran"})"},
        {"frames 2", R"({"ok":true})"},
    };
    for (const auto& [line, answer] : lines) {
        SCOPED_TRACE(line);
        // Compared as raw text, so the order of the keys and the spacing of the answer are part of
        // what is checked.
        EXPECT_EQ(driver.handle(line), answer);
    }
    // Three seats take two presses each. This is the driver's second deal, which starts past the
    // hide step of nobody, so 6 presses reach the discussion where a first deal would need 7.
    for (int i = 0; i < 6; ++i)
        driver.handle("press Button_showHide");
    driver.handle("frames 2");
    EXPECT_EQ(driver.handle("tap Button_end 2000"), R"({"ok":true,"tap":"armed"})");
    EXPECT_EQ(driver.handle("back 2400"), R"({"ok":true,"back":"Button_end","tap":"ran"})");
    driver.handle("frames 2");
    EXPECT_EQ(nlohmann::json::parse(driver.handle("state")).at("Main.control"), "ready_OK");
}
