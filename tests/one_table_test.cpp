// Two tabs on one browser's storage: the tab without the table writes nothing and runs no tap but 在這裡玩.
#include "driver.hpp"
#include "support/memory_storage.hpp"
#include "support/test_game.hpp"

#include "flow/text_control.hpp"
#include "party/one_table.hpp"
#include "party/tap_filter.hpp"
#include "platform/debug_log.hpp"
#include "platform/random.hpp"
#include "round/temporality.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using wordmole::OneTable;
using wordmole::TapOutcome;

// One browser's storage, shared by its tabs; every write is written down with its path.
class SharedStorage final : public platform::Storage {
public:
    std::string data_path() const override { return "/wordmole"; }
    bool exists(const std::string& path) override { return m_files.exists(path); }
    std::string read_text(const std::string& path) override { return m_files.read_text(path); }
    void write_text(const std::string& path, std::string_view text) override
    {
        written.push_back(path);
        m_files.write_text(path, text);
    }

    std::vector<std::string> written;

private:
    wordmole::testing::MemoryStorage m_files;
};

// One tab of the page: a game on the shared storage, started as the page starts it.
struct Tab {
    platform::DebugLog log;
    platform::RandomSource random{1};
    wordmole::Game game;

    Tab(SharedStorage& storage, bool held) : game(log, storage, random)
    {
        game.part<OneTable>().set_held(held);
        game.start();
        game.keep_round(true);
        frames(3);
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            game.frame();
    }
    platform::Element& element(std::string_view name) { return *game.scene().find(name); }
    TapOutcome tap(std::string_view name, std::int64_t ms)
    {
        const TapOutcome outcome = game.tap(element(name), ms);
        frames(3);
        return outcome;
    }
    void type(std::string_view name, std::string text) { game.loop().type(element(name), std::move(text)); }
    bool notice_shown() { return element("Object_otherTab").visible(); }
};

void deal(Tab& tab)
{
    tab.type("InputField_people", "3");
    tab.type("InputField_spy", "1");
    ASSERT_EQ(tab.tap("Button_start", 100), TapOutcome::Ran);
}

const std::string save_path = "/wordmole//Data.json";

// The save a first start writes, as an older version would have left it: a start raises it.
std::string older_save()
{
    SharedStorage storage;
    Tab tab(storage, true);
    std::string text = storage.read_text(save_path);
    const auto version = text.find("\"version\":18");
    if (version != std::string::npos)
        text.replace(version, 12, "\"version\":15");
    return text;
}

// A tab that opens while another holds the table writes nothing, not even what a first start creates or
// upgrades, and nothing a player tries there (a tap, a press behind the filter) changes a file.
TEST(OneTable, ATabOpenedElsewhereWritesNothingAndRunsOnlyPlayHere)
{
    struct Case {
        const char* name;
        std::string save;  // Data.json before the second tab opens; empty: nothing stored yet
        const char* kept_round;
    };
    const Case cases[] = {
        {"nothing stored yet", "", nullptr},
        {"a save of an older version", older_save(), nullptr},
        {"a round another build kept", older_save(), R"({"format":1,"build":"0"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SharedStorage storage;
        if (!c.save.empty())
            storage.write_text(save_path, c.save);
        if (c.kept_round)
            storage.write_text("/wordmole//Round.json", c.kept_round);
        storage.written.clear();

        Tab second(storage, false);
        EXPECT_TRUE(second.notice_shown());
        EXPECT_EQ(second.element("Text_otherTab").text(), "遊戲已在另一個分頁開啟");
        EXPECT_EQ(second.element("Button_playHere").child(0).text(), "在這裡玩");
        second.type("InputField_people", "3");
        second.type("InputField_spy", "1");
        EXPECT_EQ(second.tap("Button_start", 100), TapOutcome::Ignored);
        EXPECT_TRUE(second.element("Object_ready").visible());
        second.game.press(second.element("Button_start"));
        second.frames(3);
        EXPECT_EQ(storage.written, std::vector<std::string>{});

        EXPECT_FALSE(second.game.part<OneTable>().wanted());
        EXPECT_EQ(second.tap("Button_playHere", 6000), TapOutcome::Ran);
        EXPECT_TRUE(second.game.part<OneTable>().wanted());
    }
}

// The first tab loses the table mid-round to a second one, which resumes the same round. The first is
// never let back to write: what it holds is older than the second's files, and a lock given back to
// it later (the other tab closed) does not change that. Its verdict would have overwritten the scores.
TEST(OneTable, ALostTableStaysShutSoTheOtherTabsRoundAndScoresStand)
{
    SharedStorage storage;
    Tab first(storage, true);
    deal(first);
    ASSERT_TRUE(first.element("Object_distribute").visible());
    EXPECT_FALSE(first.notice_shown());

    Tab second(storage, true);
    first.game.part<OneTable>().set_held(false);
    first.frames(1);
    EXPECT_TRUE(first.notice_shown());
    EXPECT_FALSE(second.notice_shown());
    // The second tab took the same round over, words and all.
    EXPECT_TRUE(second.element("Object_distribute").visible());
    EXPECT_EQ(second.game.round().cipher_people, first.game.round().cipher_people);
    EXPECT_EQ(second.game.round().order, first.game.round().order);

    storage.written.clear();
    first.game.part<OneTable>().set_held(true);
    EXPECT_FALSE(first.game.part<OneTable>().held());
    EXPECT_EQ(first.tap("Button_showHide", 10000), TapOutcome::Ignored);
    EXPECT_EQ(first.game.back(11000), TapOutcome::Ignored);
    first.game.press(first.element("Button_redeal"));
    first.frames(3);
    ASSERT_TRUE(first.element("Object_ready").visible());
    first.game.press(first.element("Button_start"));
    first.frames(3);
    ASSERT_TRUE(first.element("Object_distribute").visible());
    EXPECT_EQ(storage.written, std::vector<std::string>{});
    EXPECT_TRUE(first.notice_shown());
}

TEST(OneTable, TheDriverPlaysThePagesLock)
{
    wordmole::testing::TemporaryDirectory directory;
    wordmole::Driver driver{std::make_unique<platform::DiskStorage>(directory.path()), platform::RandomSource(1)};
    const auto send = [&driver](const std::string& line) { return nlohmann::json::parse(driver.handle(line)); };
    struct Case {
        const char* line;
        const char* answer;
    };
    const Case cases[] = {
        {"table", R"({"ok":true,"held":true,"wanted":false})"},
        {"table mine", R"({"error":"table takes nothing, \"held\" or \"lost\""})"},
        {"table lost", R"({"ok":true,"held":false,"wanted":false})"},
        {"table held", R"({"ok":true,"held":false,"wanted":false})"},
        {"tap Button_playHere 100", R"({"ok":true,"tap":"ran"})"},
        {"table", R"({"ok":true,"held":false,"wanted":true})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(send(c.line), nlohmann::json::parse(c.answer));
    }
}

}
