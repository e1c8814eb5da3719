// 有新版本 waits for the set-up screen: never shown in a round, taken with one tap between rounds.
#include "driver.hpp"
#include "support/test_game.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using Json = nlohmann::json;

// Runs the whole program through its text commands, reading each reply as JSON, so a reply that
// isn't JSON throws and fails the test. The directory is declared before the driver because
// members are built in order and destroyed in reverse: its path must exist first and outlive the
// driver. The fixed seed keeps runs repeatable.
struct Table {
    wordmole::testing::TemporaryDirectory directory;
    wordmole::Driver driver{std::make_unique<platform::DiskStorage>(directory.path()), platform::RandomSource(1)};

    Json send(const std::string& line) { return Json::parse(driver.handle(line)); }
    // at() throws when the reply has no "visible" key, so an error reply fails the test instead of
    // counting as hidden.
    bool prompt_shown() { return send("get Group_update").at("visible"); }
    void deal()
    {
        send("type InputField_people 3");
        send("type InputField_spy 1");
        send("press Button_start");
        send("frames 3");
    }
};

TEST(UpdatePrompt, ShowsAtSetUpAndOneTapTakesTheNewVersion)
{
    Table t;
    t.send("frames 3");
    EXPECT_FALSE(t.prompt_shown());
    EXPECT_EQ(t.send("update waiting"), Json::parse(R"({"ok":true,"waiting":true,"accepted":false})"));
    EXPECT_TRUE(t.prompt_shown());
    EXPECT_EQ(t.send("get Text_update").at("text"), "有新版本，按「更新」重新載入");
    EXPECT_EQ(t.send("tap Button_update 10000").at("tap"), "ran");
    EXPECT_EQ(t.send("update"), Json::parse(R"({"ok":true,"waiting":true,"accepted":true})"));
}

// A version that arrives during a round waits for it to end; a round dealt under the prompt takes it away.
TEST(UpdatePrompt, WaitsOutARoundWhicheverCameFirst)
{
    struct Case {
        const char* name;
        bool waiting_before_the_deal;
    };
    const Case cases[] = {{"arrives mid-round", false}, {"was shown when the round was dealt", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        t.send("frames 3");
        if (c.waiting_before_the_deal)
            t.send("update waiting");
        t.deal();
        // In the second case this repeats the announcement, which must not bring the prompt back
        // in mid-round.
        t.send("update waiting");
        EXPECT_FALSE(t.prompt_shown());
        EXPECT_EQ(t.send("press Button_update"), Json::parse(R"({"error":"hidden"})"));
        EXPECT_EQ(t.send("update").at("accepted"), false);

        t.send("call end");
        t.send("frames 3");
        // The prompt is due only on the set-up screen, so a failure here ends the test before the
        // prompt checks could mislead.
        ASSERT_TRUE(t.send("get Object_ready").at("visible"));
        EXPECT_TRUE(t.prompt_shown());
        t.send("press Button_update");
        EXPECT_EQ(t.send("update").at("accepted"), true);
    }
}

TEST(UpdatePrompt, TheDriverCommandTakesNothingOrWaiting)
{
    Table t;
    EXPECT_EQ(t.send("update later"), Json::parse(R"({"error":"update takes nothing or \"waiting\""})"));
    // Still false: the refused command above must not have marked a version as waiting.
    EXPECT_EQ(t.send("update"), Json::parse(R"({"ok":true,"waiting":false,"accepted":false})"));
}

}
