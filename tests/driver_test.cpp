// The driver's line protocol: one JSON answer per command, errors that never stop it.
#include "driver.hpp"

#include "support/test_game.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// Feeds command lines to a driver and compares its answers, either as exact text or as parsed
// JSON. Each test builds its own fixture, with storage on a new temporary directory and a fixed
// random seed, so no save file or random state carries over between tests. Within a test the
// commands act on one running game, and what a line changes is still there for the next.
struct DriverFixture {
    // Declared before the driver because members are built in order and destroyed in reverse: the
    // directory exists before the storage opens it and outlasts it.
    wordmole::testing::TemporaryDirectory directory;
    wordmole::Driver driver{std::make_unique<platform::DiskStorage>(directory.path()), platform::RandomSource(1)};
};

}

TEST(Driver, AnswersEveryLineWithOneJsonLine)
{
    DriverFixture f;
    struct Case {
        const char* line;
        const char* answer;
    };
    // Blank lines and comments get an empty answer instead of JSON. A text that starts with a
    // quote is read as a JSON string, which lets it keep a leading space, and a carriage return at
    // the end of a line is ignored.
    const Case cases[] = {
        {"", ""},
        {"# a comment", ""},
        {"frames 2", R"({"ok":true})"},
        {"frames", R"({"error":"frames needs a count from 0 to 1000000"})"},
        {"frames -1", R"({"error":"frames needs a count from 0 to 1000000"})"},
        {"frames 2x", R"({"error":"frames needs a count from 0 to 1000000"})"},
        {"dance", R"({"error":"unknown command: dance"})"},
        {"press Nowhere", R"({"error":"unknown path: Nowhere"})"},
        {"press Button_start/5", R"({"error":"unknown path: Button_start/5"})"},
        {"press Button_start/", R"({"error":"unknown path: Button_start/"})"},
        {"press Button_toReady", R"({"error":"hidden"})"},
        {"press Text_title", R"({"error":"not a button"})"},
        {"type Button_start 3", R"({"error":"not an input field"})"},
        {"choose InputField_people x", R"({"error":"not a dropdown"})"},
        {"type InputField_people \"unterminated", R"({"error":"TEXT is not a valid JSON string"})"},
        {"type InputField_people \" 3\"", R"({"ok":true})"},
        {"call fly", R"({"error":"unknown command: fly"})"},
        {"state extra", R"({"error":"state takes no arguments"})"},
        {"frames 2\r", R"({"ok":true})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(f.driver.handle(c.line), c.answer);
    }
    // The space survived, and the commands after the successful type left the field alone.
    EXPECT_EQ(f.driver.game().scene().find("InputField_people")->text(), " 3");
}

TEST(Driver, GetReportsAnElementByPath)
{
    DriverFixture f;
    f.driver.handle("frames 2");
    f.driver.handle("type InputField_people 4");
    // The civilians' row: its caption, its − button, then the field.
    const auto field = nlohmann::json::parse(f.driver.handle("get Object_ready/2/0/2"));
    // The numbers in the path are child positions counted from 0, so the final 2 means the third
    // child.
    EXPECT_EQ(field["name"], "InputField_people");
    EXPECT_EQ(field["text"], "4");
    EXPECT_EQ(field["visible"], true);
    const auto label = nlohmann::json::parse(f.driver.handle("get Object_ready/2/0/2/0"));
    EXPECT_EQ(label["text"], "4");
    EXPECT_EQ(label["color"], nlohmann::json::parse("[1,1,1,1]"));
    const auto hidden = nlohmann::json::parse(f.driver.handle("get Row_1"));
    // The two flags differ: an element can be switched on and still not be visible.
    EXPECT_EQ(hidden["on"], true);
    EXPECT_EQ(hidden["visible"], false);
}

TEST(Driver, LogHandsOverTheLinesOnce)
{
    DriverFixture f;
    // Start-up on an empty data directory creates the save file and says so.
    EXPECT_EQ(f.driver.handle("log"), R"({"log":["初始存檔完成"]})");
    // An empty log is still answered with an array, not with an empty line.
    EXPECT_EQ(f.driver.handle("log"), R"({"log":[]})");
}
