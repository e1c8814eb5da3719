// The engine layer's own contracts: integer parsing, rich text, input fields, randomness.
#include "game/game.hpp"
#include "platform/element.hpp"
#include "platform/failure.hpp"
#include "platform/parse_int.hpp"
#include "platform/random.hpp"
#include "platform/rich_text.hpp"
#include "platform/scene.hpp"
#include "support/test_game.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using platform::Color;
using platform::TextRun;

TEST(ParseInt32, AcceptsDecimalIntegersAndNothingElse)
{
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    const Case cases[] = {
        {"0", 0},
        {"07", 7},
        {"-3", -3},
        {"+12", 12},
        {" 5 ", 5},
        {"\t42\n", 42},
        {"2147483647", std::numeric_limits<int>::max()},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"abc", std::nullopt},
        {"3a", std::nullopt},
        {"1 2", std::nullopt},
        {"+-1", std::nullopt},
        {"--1", std::nullopt},
        {"++1", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"1.5", std::nullopt},
        {"0x10", std::nullopt},
        {"３", std::nullopt},
        {"1e3", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.value)
            EXPECT_EQ(platform::parse_int32(c.text), *c.value);
        else
            EXPECT_THROW(platform::parse_int32(c.text), platform::Failure);
    }
}

TEST(RichText, SplitsColourTagsAndKeepsEverythingElseAsText)
{
    const Color blue{0x5E / 255.0f, 0xBC / 255.0f, 0xF0 / 255.0f, 1};
    const Color red{1, 0x6F / 255.0f, 0x6F / 255.0f, 1};
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    const Case cases[] = {
        {"", {}},
        {"平民：3", {{"平民：3", std::nullopt}}},
        {"平民：<color=#5EBCF0FF>貓</color>   臥底：<color=#FF6F6FFF>狗</color>",
         {{"平民：", std::nullopt}, {"貓", blue}, {"   臥底：", std::nullopt}, {"狗", red}}},
        {"<color=#5ebcf0ff>a<color=#FF6F6FFF>b</color>c</color>d",
         {{"a", blue}, {"b", red}, {"c", blue}, {"d", std::nullopt}}},
        {"<b>x</b>", {{"<b>x</b>", std::nullopt}}},
        {"<img src=x onerror=alert(1)>", {{"<img src=x onerror=alert(1)>", std::nullopt}}},
        {"</color>x", {{"</color>x", std::nullopt}}},
        {"<color=#5EBCF0>x", {{"<color=#5EBCF0>x", std::nullopt}}},
        {"<color=#5EBCF0GG>x", {{"<color=#5EBCF0GG>x", std::nullopt}}},
        {"<color=#5EBCF0FF>unclosed", {{"unclosed", blue}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(platform::rich_text_runs(c.text), c.runs);
    }
}

TEST(InputField, AndItsLabelAlwaysHoldTheSameText)
{
    auto t = wordmole::testing::TestGame::fresh();
    platform::Element& field = t->element("InputField_people");
    platform::Element& label = field.child(field.child_count() - 1);
    field.set_text("4");
    EXPECT_EQ(label.text(), "4");
    label.set_text("6");
    EXPECT_EQ(field.text(), "6");
}

TEST(Element, ChecksIndicesAndKinds)
{
    auto t = wordmole::testing::TestGame::fresh();
    platform::Element& button = t->element("Button_start");
    EXPECT_THROW(button.child(1), platform::Failure);
    EXPECT_THROW(button.child(-1), platform::Failure);
    EXPECT_THROW(button.set_text("x"), platform::Failure);
    EXPECT_THROW(button.set_color({}), platform::Failure);
    EXPECT_THROW(platform::Ref().get(), platform::Failure);
}

TEST(Random, DrawsEveryValueOfTheRangeAndRepeatsForTheSameSeed)
{
    platform::RandomSource first(42);
    platform::RandomSource second(42);
    platform::Random a = first.make_generator();
    platform::Random b = second.make_generator();
    std::vector<int> seen(7, 0);
    for (int i = 0; i < 7000; ++i) {
        const int value = a.range(-3, 4);
        ASSERT_EQ(value, b.range(-3, 4));
        ASSERT_GE(value, -3);
        ASSERT_LT(value, 4);
        ++seen[static_cast<std::size_t>(value + 3)];
    }
    for (int count : seen)
        EXPECT_GT(count, 800);
    // Successive generators of one source draw differently.
    EXPECT_NE(first.make_generator().range(0, 1 << 30), first.make_generator().range(0, 1 << 30));
    EXPECT_THROW(a.range(2, 2), platform::Failure);
}

// A subscriber that fails is logged and stops neither the others nor the command that announced it.
TEST(Events, AFailingSubscriberStopsNothing)
{
    auto t = wordmole::testing::TestGame::fresh();
    t->settle();
    auto& bus = t->game().scene().events();
    int heard = 0;
    bus.subscribe<platform::CommandStarting>([](const auto&) { throw platform::Failure("subscriber broke"); });
    bus.subscribe<platform::CommandStarting>([&](const auto&) { ++heard; });
    t->log();
    ASSERT_TRUE(t->press("Button_option"));
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(t->game().main().control, "custom");
    EXPECT_EQ(t->log(), std::vector<std::string>{"error: subscriber broke"});
}

// Each subscriber hears its own event type only, in the order it subscribed, with the facts published.
TEST(Events, EachTypeReachesItsOwnSubscribersInOrder)
{
    struct Rang {
        int times;
    };
    struct Knocked {};
    platform::DebugLog log;
    platform::Events bus(log);
    std::vector<std::string> heard;
    bus.subscribe<Rang>([&](const Rang& rang) { heard.push_back("rang " + std::to_string(rang.times)); });
    bus.subscribe<Knocked>([&](const auto&) {
        heard.push_back("knocked");
        // Subscribed while a publish runs: heard from then on.
        bus.subscribe<Rang>([&](const Rang&) { heard.push_back("rang again"); });
    });
    bus.publish(Rang{2});
    bus.publish(Knocked{});
    bus.publish(Rang{3});
    EXPECT_EQ(heard, (std::vector<std::string>{"rang 2", "knocked", "rang 3", "rang again"}));
}
