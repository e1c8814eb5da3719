// What the set-up keeps for the table between rounds and reloads: the counts and the chosen list, and the
// bag a custom list is dealt from.
#include "driver.hpp"
#include "flow/main.hpp"
#include "platform/storage.hpp"
#include "round/temporality.hpp"
#include "support/save_fixture.hpp"
#include "support/test_game.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using wordmole::testing::TemporaryDirectory;
using wordmole::testing::TestGame;
using Json = nlohmann::json;

namespace {

using wordmole::testing::read_file;
using wordmole::testing::write_file;

// A driver on `directory`, as the page is after a load (resuming a kept round, if asked).
std::unique_ptr<wordmole::Driver> table(const TemporaryDirectory& directory, bool resume = false)
{
    // Drivers made on one directory share only its files, so making a second one after the first
    // is gone stands for a restart. The fixed seed gives the same draws on each run.
    return std::make_unique<wordmole::Driver>(std::make_unique<platform::DiskStorage>(directory.path()),
                                              platform::RandomSource(5), resume);
}

std::string text_of(wordmole::Driver& driver, const std::string& name)
{
    return Json::parse(driver.handle("get " + name)).at("text");
}

// The set-up's four choices as the driver shows them.
std::vector<std::string> set_up_of(wordmole::Driver& driver)
{
    return {text_of(driver, "InputField_people"), text_of(driver, "InputField_spy"),
            text_of(driver, "InputField_whiteboard"), text_of(driver, "Dropdown_puzzle")};
}

// A save whose custom list 1 holds `pairs` pairs, 甲1/乙1 on.
std::string save_with_pairs(int pairs, int first = 1)
{
    wordmole::Data data = wordmole::testing::small_record();
    // The list is cleared to 90 empty entries, room for 45 pairs, and pair k takes entries 2k and
    // 2k + 1. `pairs` must not go past 45, as the writes below are not range checked.
    data.puzzle_custom_1.assign(90, "");
    for (int k = 0; k < pairs; ++k) {
        data.puzzle_custom_1[2 * k] = "甲" + std::to_string(first + k);
        data.puzzle_custom_1[2 * k + 1] = "乙" + std::to_string(first + k);
    }
    return wordmole::testing::file_of(data);
}

// Deals `rounds` rounds of three from custom list 1 and names each pair by its civilians' word.
std::vector<std::string> deals(TestGame& t, int rounds)
{
    std::vector<std::string> dealt;
    t.settle();
    t.type("InputField_people", "2");
    t.type("InputField_spy", "1");
    t.choose("自訂一");
    for (int round = 0; round < rounds; ++round) {
        // A function that returns a value cannot use ASSERT, so a refused start ends the deals
        // early and the shorter vector shows it to the caller.
        if (!t.press("Button_start"))
            return dealt;
        dealt.push_back(t.game().round().cipher_people.value_or(""));
        t.game().main().control = "ready";
        t.settle();
    }
    return dealt;
}

}

TEST(KeptCounts, CountsAndListComeBackAfterARestartAndDealAgain)
{
    TemporaryDirectory directory;
    auto first = table(directory);
    for (const char* line : {"frames 2", "type InputField_people  5", "type InputField_spy 2",
                             "type InputField_whiteboard 1", "choose Dropdown_puzzle 謎組三", "frames 1"})
        first->handle(line);
    // No round has been started yet, so the file follows the fields themselves. The doubled space
    // typed before 5 is not kept.
    EXPECT_EQ(read_file(directory.path() / "Counts.json"),
              R"({"list":"謎組三","people":"5","spy":"2","whiteboard":"1"})"
              "\n");
    // Half typed, or a caption no list answers to: what was kept stays.
    for (const char* line :
         {"type InputField_spy -", "frames 1", "type InputField_spy 2", "choose Dropdown_puzzle 謎組九", "frames 1"})
        first->handle(line);
    first.reset();

    auto second = table(directory);
    // This is read before any frame runs: the kept choices are in place as soon as the driver
    // exists.
    EXPECT_EQ(set_up_of(*second), (std::vector<std::string>{"5", "2", "1", "謎組三"}));
    second->handle("frames 2");
    second->handle("press Button_start");
    second->handle("frames 2");
    const Json state = Json::parse(second->handle("state"));
    EXPECT_EQ(state.at("Main.control"), "distribute_OK");
    EXPECT_EQ(state.at("Temporality").at("int_total"), 8);
    EXPECT_EQ(read_file(directory.path() / "Data.json").find("people"), std::string::npos);
}

TEST(KeptCounts, ResumedRoundGoesBackToTheCountsItWasDealtWith)
{
    TemporaryDirectory directory;
    auto first = table(directory);
    for (const char* line : {"frames 2", "type InputField_people 3", "type InputField_spy 1", "frames 1",
                             "press Button_start", "frames 2"})
        first->handle(line);
    first.reset();

    // The deal resumed, then 重新設定 before anyone saw a word; a second start deals the same table.
    auto second = table(directory, true);
    // No button has been pressed on this driver: the frames alone bring the kept deal back.
    second->handle("frames 3");
    ASSERT_EQ(Json::parse(second->handle("state")).at("Main.control"), "distribute_OK");
    ASSERT_EQ(second->handle("tap Button_redeal 100"), R"({"ok":true,"tap":"ran"})");
    second->handle("frames 2");
    // The whiteboard field was left empty before the deal and comes back as 0, the count the round
    // was dealt with.
    EXPECT_EQ(set_up_of(*second), (std::vector<std::string>{"3", "1", "0", "謎組一"}));
    second->handle("press Button_start");
    EXPECT_EQ(Json::parse(second->handle("state")).at("Temporality").at("int_total"), 4);
}

TEST(KeptCounts, AFileThatCannotBeReadLeavesTheSetUpAsANewTablesOwn)
{
    // The files are, in turn, cut short, without a list, with a spy count that is no number, with
    // a caption no list has, and with a count stored as a JSON number and not as text. One bad
    // entry drops the whole file, so the good counts beside it are not used either.
    const char* files[] = {
        "{\"people\":\"5\",\"spy\":\"2\"",
        R"({"people":"5","spy":"2","whiteboard":"1"})",
        R"({"people":"5","spy":"x","whiteboard":"1","list":"謎組三"})",
        R"({"people":"5","spy":"2","whiteboard":"1","list":"謎組九"})",
        R"({"people":5,"spy":"2","whiteboard":"1","list":"謎組三"})",
    };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        TemporaryDirectory directory;
        write_file(directory.path() / "Counts.json", file);
        auto driver = table(directory);
        EXPECT_EQ(set_up_of(*driver), (std::vector<std::string>{"", "", "", "謎組一"}));
    }
}

TEST(PairBag, DealsEveryPairOnceBeforeAnyComesAgain)
{
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        auto t = TestGame::with_save_file(save_with_pairs(11), seed);
        const auto dealt = deals(*t, 36);
        ASSERT_EQ(dealt.size(), 36u);
        // Deals 1 to 11, 12 to 22 and 23 to 33 must each hold all 11 pairs. The last three deals
        // come from a fourth bag and are checked only by the loop below.
        for (std::size_t from = 0; from + 11 <= dealt.size(); from += 11) {
            const std::set<std::string> once(dealt.begin() + from, dealt.begin() + from + 11);
            EXPECT_EQ(once.size(), 11u) << "deals " << from + 1 << " to " << from + 11;
        }
        // This loop also crosses the refills, such as deal 11 to deal 12, where a new bag could
        // open with the pair that closed the old one.
        for (std::size_t i = 1; i < dealt.size(); ++i)
            EXPECT_NE(dealt[i], dealt[i - 1]) << "deal " << i + 1;
        EXPECT_EQ(t->save_file(), save_with_pairs(11)) << "a round never changes a custom list";
    }
}

TEST(PairBag, TwoPairsTakeTurnsAcrossEveryRefill)
{
    // With two pairs a bag lasts two deals, so the pair just dealt is one of only two that could
    // open the next. Eight deals cross three refills, and eight seeds make it unlikely that a
    // lucky order hides a repeat.
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        auto t = TestGame::with_save_file(save_with_pairs(2), seed);
        const auto dealt = deals(*t, 8);
        ASSERT_EQ(dealt.size(), 8u);
        for (std::size_t i = 1; i < dealt.size(); ++i)
            EXPECT_NE(dealt[i], dealt[i - 1]) << "deal " << i + 1;
    }
}

TEST(PairBag, AnEditedListIsDealtAfreshWithoutThePairJustDealtFirst)
{
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        auto t = TestGame::with_save_file(save_with_pairs(3), seed);
        const std::string last = deals(*t, 1).at(0);
        // Another list in the file (as another tab's 儲存 writes it) that still holds the pair just dealt.
        write_file(t->save_path(), save_with_pairs(4));
        // The game is still running and has to notice that the file changed. Pairs 1 to 4 include
        // the one just dealt: it must come again within these four deals, but not as the first.
        const auto dealt = deals(*t, 4);
        EXPECT_EQ(std::set<std::string>(dealt.begin(), dealt.end()).size(), 4u) << "every pair of the new list";
        ASSERT_FALSE(dealt.empty());
        EXPECT_NE(dealt.front(), last);
    }
}

TEST(PairBag, ABagThatCannotBeReadIsFilledAgain)
{
    // For three pairs the numbers in a bag run from 0 to 2. The cases are text that is not JSON, a
    // bag made for another list, one with a repeated and an out-of-range number, one with a
    // negative number, and one with text where the numbers belong.
    const char* files[] = {
        "not json",
        R"({"custom1":{"list":"0","left":[0,1,2],"last":[]}})",
        R"({"custom1":{"list":"*","left":[1,1,9],"last":["甲1","乙1"]}})",
        R"({"custom1":{"list":"*","left":[-1],"last":[]}})",
        R"({"custom1":{"list":"*","left":"x","last":[]}})",
    };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        auto t = TestGame::with_save_file(save_with_pairs(3));
        // "*" stands for the list's own fingerprint, as the game writes it.
        deals(*t, 1);
        const auto bag_path = std::filesystem::path(t->save_path()).parent_path() / "Bag.json";
        const std::string list = Json::parse(read_file(bag_path)).at("custom1").at("list");
        std::string text = file;
        if (const auto at = text.find('*'); at != std::string::npos)
            text.replace(at, 1, list);
        write_file(bag_path, text);
        const auto dealt = deals(*t, 3);
        // Three different pairs in three deals show that the bad bag gave way to a full one:
        // dealing [1,1,9] as it stands would bring one pair twice.
        EXPECT_EQ(std::set<std::string>(dealt.begin(), dealt.end()).size(), 3u);
    }
}
