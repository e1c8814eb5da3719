// The discussion timer: counts down on the front end's clock (never frames),
// pauses, gives the floor seat by seat, runs out once, stops with the round,
// comes back paused after a restart, and keeps its choice in a file of its own.
#include "driver.hpp"
#include "flow/main.hpp"
#include "party/discussion_timer.hpp"
#include "party/first_speaker.hpp"
#include "platform/storage.hpp"
#include "round/temporality.hpp"
#include "support/round_fixture.hpp"
#include "support/test_game.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using wordmole::DiscussionTimer;
using wordmole::testing::discussion_with_deal;
using wordmole::testing::TestGame;
using wordmole::testing::vote;

namespace {

using namespace wordmole::testing::roles;

// Drives the discussion timer through a test game: the tests choose a timer setting, press the
// scene's buttons and move time by passing absolute milliseconds to clock(). They then compare the
// displayed text with the timer's own state, such as its alarm count and current speaker. The
// restart test works one level higher, sending text commands to two Driver objects that use the
// same directory one after the other.
std::string shown(TestGame& t)
{
    return t.element("Text_timer").text();
}

// Gives read access to state that the scene's text doesn't show, such as how often the alarm has
// gone off.
const DiscussionTimer& timer(TestGame& t)
{
    return t.game().part<DiscussionTimer>();
}

}

TEST(DiscussionTimer, ShowsWholeSecondsRoundedUp)
{
    // Rounding up keeps 0:00 for a finished countdown: 1 ms left still shows 0:01, and 59001 ms
    // becomes 60 s, carried into 1:00. Negative time is shown as zero.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0:00"}, {1, "0:01"}, {1000, "0:01"}, {1001, "0:02"}, {59'001, "1:00"}, {180'000, "3:00"}, {-5, "0:00"},
    };
    for (const auto& [ms, text] : cases) {
        SCOPED_TRACE(ms);
        EXPECT_EQ(DiscussionTimer::shown_time(ms), text);
    }
}

TEST(DiscussionTimer, CountsDownOnTheClockPausesAndRunsOutOnce)
{
    auto t = discussion_with_deal({C, C, C, S}, {.timer = "每輪描述共 3 分鐘"});
    EXPECT_TRUE(t->element("Group_timer").visible());
    EXPECT_EQ(shown(*t), "3:00");
    EXPECT_FALSE(t->element("Button_timerNext").active());
    // Frames are not time.
    t->frames(500);
    EXPECT_EQ(shown(*t), "3:00");
    // The count began at clock 1000, so 60 s have gone and 120000 ms remain.
    t->game().clock(61'000);
    EXPECT_EQ(shown(*t), "2:00");

    ASSERT_TRUE(t->press("Button_timerPause"));
    EXPECT_EQ(t->element("Button_timerPause").child(0).text(), "繼續");
    // These 439 s pass during the pause and must not be charged.
    t->game().clock(500'000);
    EXPECT_EQ(shown(*t), "2:00");
    ASSERT_TRUE(t->press("Button_timerPause"));
    // Resumed at 500000 with 120000 ms left, the countdown ends at exactly 620000. One millisecond
    // earlier it still shows 0:01 and no alarm has been counted.
    t->game().clock(619'999);
    EXPECT_EQ(shown(*t), "0:01");
    EXPECT_EQ(timer(*t).alarms(), 0);

    t->game().clock(620'000);
    EXPECT_EQ(shown(*t), "0:00");
    EXPECT_TRUE(t->element("Text_timerDone").visible());
    EXPECT_EQ(t->element("Button_timerPause").child(0).text(), "重新計時");
    // Another 80 s after the end must not count a second alarm.
    t->game().clock(700'000);
    EXPECT_EQ(timer(*t).alarms(), 1);

    // Again from the full time.
    ASSERT_TRUE(t->press("Button_timerPause"));
    EXPECT_EQ(shown(*t), "3:00");
    EXPECT_FALSE(t->element("Text_timerDone").visible());
}

TEST(DiscussionTimer, GivesTheFloorToTheNextLivingSeatAndStopsWithTheRound)
{
    auto t = discussion_with_deal({C, C, C, C, S}, {.timer = "每人 30 秒"});
    // The floor opens with the seat the first speaker's line names.
    const auto drawn = t->game().part<wordmole::FirstSpeaker>().first_speaker();
    ASSERT_TRUE(drawn);
    const int first = *drawn;
    EXPECT_EQ(t->element("Text_firstSpeaker").text(), "由 " + std::to_string(first) + "號 先描述");
    EXPECT_EQ(timer(*t).speaker(), first);
    EXPECT_EQ(t->element("Text_timerSpeaker").text(), "輪到 " + std::to_string(first) + "號 發言");
    // Seat after the first speaker is voted out: the floor skips him, and wraps past the last seat.
    const int after = first % 5 + 1;
    // The first speaker is drawn, so the expected seats are computed from him. If he is seat 5,
    // after wraps to 1, and once seat 1 is out the floor passes to 2.
    vote(*t, after);
    EXPECT_EQ(timer(*t).speaker(), first);
    // Moves the clock on within the turn, so that the full 0:30 after the press shows a fresh
    // allowance for the new speaker.
    t->game().clock(21'000);
    ASSERT_TRUE(t->press("Button_timerNext"));
    EXPECT_EQ(timer(*t).speaker(), after % 5 + 1);
    EXPECT_EQ(shown(*t), "0:30");
    for (int k = 0; k < 4; ++k)
        ASSERT_TRUE(t->press("Button_timerNext"));
    EXPECT_EQ(timer(*t).speaker(), after % 5 + 1) << "four living seats, once round";

    vote(*t, 5);  // the spy: the civilians win
    EXPECT_FALSE(t->element("Group_timer").visible());
    EXPECT_FALSE(timer(*t).running());
}

TEST(DiscussionTimer, StopsWhenTheBlanksGuessDecidesTheRound)
{
    constexpr int W = wordmole::role_blank;
    auto t = TestGame::fresh();
    t->settle();
    // The timer and the guess rule are both set before the round starts.
    t->element("Dropdown_timer").set_text("每輪描述共 3 分鐘");
    ASSERT_TRUE(t->press("Button_blankGuessRule"));
    t->frames(1);
    wordmole::testing::start_known_round(*t, {C, C, C, S, W});
    // Sets the control state directly to enter the discussion without playing through the deal.
    t->game().main().control = "discuss";
    t->settle();
    vote(*t, 5);
    t->type("InputField_blankGuess", wordmole::testing::known_people_word);
    ASSERT_TRUE(t->press("Button_guessWord"));
    EXPECT_FALSE(t->element("Group_timer").visible());
    // 10000 s is far beyond the 180 s allowed, so a countdown that was merely hidden would have
    // raised its alarm by now.
    t->game().clock(10'000'000);
    EXPECT_EQ(timer(*t).alarms(), 0);
}

TEST(DiscussionTimer, OffLeavesTheDiscussionUntimed)
{
    auto t = discussion_with_deal({C, C, C, S}, {.timer = "不計時"});
    EXPECT_FALSE(t->element("Group_timer").visible());
    t->game().clock(10'000'000);
    EXPECT_EQ(timer(*t).alarms(), 0);
}

TEST(DiscussionTimer, ChoiceAndCountdownOutliveARestartInFilesOfTheirOwn)
{
    using Json = nlohmann::json;
    // Declared before both drivers so that it is destroyed after them.
    wordmole::testing::TemporaryDirectory directory;
    // Each call builds a new Driver over the same directory, so files are what carries over from
    // one to the next.
    const auto table = [&](bool resume) {
        return std::make_unique<wordmole::Driver>(std::make_unique<platform::DiskStorage>(directory.path()),
                                                  platform::RandomSource(3), resume);
    };
    const auto read = [&](const char* name) {
        // Binary mode keeps the bytes as stored, so the line feed at the end of the file can be
        // compared too.
        std::ifstream in(directory.path() / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    auto first = table(false);
    for (const char* line : {"frames 2", "choose Dropdown_timer 每人 90 秒", "frames 1"})
        first->handle(line);
    EXPECT_EQ(read("Timer.json"), "{\"choice\":\"speaker90\",\"muted\":false}\n");
    for (const char* line : {"type InputField_people 3", "type InputField_spy 1", "press Button_start", "frames 2"})
        first->handle(line);
    // Goes on showing and hiding cards until the control state leaves distribute_OK. The comma
    // makes both commands part of the loop body.
    while (Json::parse(first->handle("state")).at("Main.control") == "distribute_OK")
        first->handle("press Button_showHide"), first->handle("frames 2");
    first->handle("clock 5000");
    first->handle("clock 47500");  // 47.5 s of the speaker's 90 gone
    first->handle("frames 1");
    // Destroys the first driver before the second opens the same files.
    first.reset();

    auto second = table(true);
    EXPECT_EQ(Json::parse(second->handle("get Dropdown_timer")).at("text"), "每人 90 秒");
    second->handle("frames 3");
    // This reading is lower than the last one before the restart, so the timer must take it as a
    // new starting point and not subtract the old one.
    second->handle("clock 100");  // the page's clock starts again after a reload
    const Json kept = Json::parse(second->handle("state")).at("Timer");
    EXPECT_EQ(kept.at("running"), false);
    EXPECT_EQ(kept.at("remainingMs"), 42'500);
    // 42500 ms is 42.5 s, rounded up to 43.
    EXPECT_EQ(Json::parse(second->handle("get Text_timer")).at("text"), "0:43");
    second->handle("press Button_timerPause");
    // Resumed at 100, so 13000 ms pass: 42500 - 13000 = 29500, shown as 0:30.
    second->handle("clock 13100");
    EXPECT_EQ(Json::parse(second->handle("get Text_timer")).at("text"), "0:30");
    // The stored choice is "speaker90", so finding "speaker" here would mean that timer data had
    // reached the save record.
    EXPECT_EQ(read("Data.json").find("speaker"), std::string::npos);
}

TEST(DiscussionTimer, SceneOffersEveryChoiceInOrder)
{
    auto t = TestGame::fresh();
    std::vector<std::string> captions;
    for (const auto& choice : DiscussionTimer::choices)
        captions.emplace_back(choice.caption);
    // Comparing whole lists catches a missing, extra or reordered caption in either the scene or
    // the choices table.
    EXPECT_EQ(t->element("Dropdown_timer").options(), captions);
}
