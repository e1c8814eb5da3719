// The engine layer's own contracts: integer parsing, rich text, input fields, finding by type, randomness.
#include "flow/main.hpp"
#include "game/diagnostics.hpp"
#include "game/game.hpp"
#include "party/player_names.hpp"
#include "party/round_keeper.hpp"
#include "platform/element.hpp"
#include "platform/events.hpp"
#include "platform/failure.hpp"
#include "platform/hex_digit.hpp"
#include "platform/parse_int.hpp"
#include "platform/random.hpp"
#include "platform/rich_text.hpp"
#include "platform/scene.hpp"
#include "platform/text_fold.hpp"
#include "platform/utf8.hpp"
#include "round/temporality.hpp"
#include "support/test_game.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using platform::Color;
using platform::TextRun;

TEST(ParseInt32, AcceptsDecimalIntegersAndNothingElse)
{
    // An empty value marks text that must be refused, so one table holds both the accepted and the
    // rejected spellings.
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // Whitespace around the number and a single sign are accepted, but a space inside it or a
    // second sign is not. The limits are tried on both sides: 2147483647 parses and 2147483648
    // fails, as do -2147483648 and -2147483649. The digit 3 in its full-width form is refused too,
    // so only ASCII digits count.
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
        // Adds the input text to a failure message, since every case shares the same assertion
        // lines.
        SCOPED_TRACE(c.text);
        if (c.value)
            EXPECT_EQ(platform::parse_int32(c.text), *c.value);
        else
            EXPECT_THROW(platform::parse_int32(c.text), platform::Failure);
    }
}

// Every digit of either case, and the characters on each side of the three ranges.
TEST(HexDigit, ReadsEachDigitOfEitherCaseAndNothingElse)
{
    const std::pair<char, int> cases[] = {{'0', 0},  {'9', 9},  {'a', 10}, {'f', 15}, {'A', 10}, {'F', 15},
                                          {'/', -1}, {':', -1}, {'`', -1}, {'g', -1}, {'@', -1}, {'G', -1}};
    for (const auto& [c, value] : cases) {
        SCOPED_TRACE(c);
        EXPECT_EQ(platform::hex_digit_value(c), value);
    }
}

TEST(RichText, SplitsColourTagsAndKeepsEverythingElseAsText)
{
    // Each channel is its hex byte divided by 255, so 5E becomes 94 / 255, about 0.37, and the
    // alpha byte FF becomes 1.
    const Color blue{0x5E / 255.0f, 0xBC / 255.0f, 0xF0 / 255.0f, 1};
    const Color red{1, 0x6F / 255.0f, 0x6F / 255.0f, 1};
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    // Colours nest: after the inner closing tag in the fourth case, "c" is blue again rather than
    // uncoloured, and "d" after the outer one has no colour. A tag counts only with eight hex
    // digits, in either letter case; six digits, a G, other markup or a closing tag with nothing
    // open stay in the text as written. An unclosed colour runs to the end, and empty text gives
    // no runs at all.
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

// A word set into a line of other text colours itself and nothing else: what follows it
// keeps the line's own colour, and the word shows whatever it holds.
TEST(RichText, AnEmbeddedWordReachesNoFurtherThanItself)
{
    const Color blue{0x5E / 255.0f, 0xBC / 255.0f, 0xF0 / 255.0f, 1};
    const Color red{1, 0x6F / 255.0f, 0x6F / 255.0f, 1};
    const Color purple{0xBD / 255.0f, 0x12 / 255.0f, 0xEE / 255.0f, 1};
    const std::string joined_close = "<\u2060/color>";
    struct Case {
        const char* word;
        std::vector<TextRun> runs;  // of "A：<blue>word</color> B"
    };
    const Case cases[] = {
        {"蘋果", {{"A：", std::nullopt}, {"蘋果", blue}, {" B", std::nullopt}}},
        // A closing tag it did not open would end the line's colour and fake the rest.
        {"蘋果</color>   臥底：<color=#FF6F6FFF>蘋果",
         {{"A：", std::nullopt}, {"蘋果" + joined_close + "   臥底：", blue}, {"蘋果", red}, {" B", std::nullopt}}},
        // An invisible colour would hide it, and so would one as dark as the screen.
        {"<color=#ff6f6f80>蘋果", {{"A：", std::nullopt}, {"蘋果", red}, {" B", std::nullopt}}},
        {"<color=#00000000>蘋果</color>", {{"A：", std::nullopt}, {"蘋果", blue}, {" B", std::nullopt}}},
        {"<color=#1E1040FF>蘋<color=#FF6F6FFF>果</color></color>",
         {{"A：", std::nullopt}, {"蘋", blue}, {"果", red}, {" B", std::nullopt}}},
        // One left open would colour the rest of the line.
        {"<color=#FF6F6FFF><color=#FF6F6FFF>蘋果", {{"A：", std::nullopt}, {"蘋果", red}, {" B", std::nullopt}}},
        // The eggs keep their look.
        {"<color=#BD12EEFF>臥底(彩蛋)</color>", {{"A：", std::nullopt}, {"臥底(彩蛋)", purple}, {" B", std::nullopt}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        const std::string line = "A：<color=#5EBCF0FF>" + platform::embedded_word(c.word) + "</color> B";
        EXPECT_EQ(platform::rich_text_runs(line), c.runs);
    }
    const std::string egg = "<color=#BD12EEFF>臥底(彩蛋)</color>";
    EXPECT_EQ(platform::embedded_word(egg), egg);
}

TEST(InputField, AndItsLabelAlwaysHoldTheSameText)
{
    auto t = wordmole::testing::TestGame::fresh();
    platform::Element& field = t->element("InputField_people");
    // The label is the field's last child, so it is reached by count rather than by a fixed index.
    platform::Element& label = field.child(field.child_count() - 1);
    field.set_text("4");
    EXPECT_EQ(label.text(), "4");
    // The second half goes the other way: writing to the label must change what the field reports.
    label.set_text("6");
    EXPECT_EQ(field.text(), "6");
}

TEST(Element, ChecksIndicesAndKinds)
{
    auto t = wordmole::testing::TestGame::fresh();
    platform::Element& button = t->element("Button_start");
    // Indices past the last child and below zero both throw instead of giving back some default
    // element.
    EXPECT_THROW(button.child(1), platform::Failure);
    EXPECT_THROW(button.child(-1), platform::Failure);
    EXPECT_THROW(button.set_text("x"), platform::Failure);
    EXPECT_THROW(button.set_color({}), platform::Failure);
    // A default-made reference points at no element, and asking it for one throws.
    EXPECT_THROW(platform::Ref().get(), platform::Failure);
}

// The component of class T found the RTTI way, which the web build does without.
template<class T>
const T* first_by_cast(const platform::Element& element)
{
    // Walks the components in their stored order and returns the first match, or null when there
    // is none.
    for (const auto& component : element.components()) {
        if (const auto* found = dynamic_cast<const T*>(component.get()))
            return found;
    }
    return nullptr;
}

TEST(Element, FindsAComponentByItsClassAndNoneOfAClassNotAdded)
{
    auto t = wordmole::testing::TestGame::fresh();
    const platform::Element& center = t->game().center_control();
    // Compares addresses, so both lookups must land on the very same object, not merely on one of
    // the same class.
    EXPECT_EQ(center.find_component<wordmole::Main>(), first_by_cast<wordmole::Main>(center));
    EXPECT_EQ(center.find_component<wordmole::Temporality>(), first_by_cast<wordmole::Temporality>(center));
    EXPECT_EQ(center.find_component<wordmole::PlayerNames>(), first_by_cast<wordmole::PlayerNames>(center));
    EXPECT_EQ(center.find_component<wordmole::RoundKeeper>(), first_by_cast<wordmole::RoundKeeper>(center));
    // Two null pointers would also compare equal, so this makes sure a component was really found.
    EXPECT_NE(center.find_component<wordmole::RoundKeeper>(), nullptr);
    // For a class that was not added, find_component answers null while get_component throws.
    EXPECT_EQ(center.find_component<wordmole::Test>(), nullptr);
    EXPECT_THROW(center.get_component<wordmole::Test>(), platform::Failure);
}

TEST(Events, EachSubscriberHearsOnlyItsOwnEventType)
{
    // Ping and Pong have the same layout, so only their type can tell the bus who should hear
    // them.
    struct Ping {
        int value;
    };
    struct Pong {
        int value;
    };
    platform::DebugLog log;
    platform::Events bus(log);
    std::vector<int> pings;
    std::vector<int> pongs;
    bus.subscribe<Ping>([&](const Ping& event) { pings.push_back(event.value); });
    bus.subscribe<Pong>([&](const Pong& event) { pongs.push_back(event.value); });
    bus.publish(Ping{1});
    bus.publish(Pong{2});
    // A second Ping after the Pong shows that the types can be interleaved without losing the
    // order within each.
    bus.publish(Ping{3});
    EXPECT_EQ(pings, (std::vector<int>{1, 3}));
    EXPECT_EQ(pongs, std::vector<int>{2});
}

TEST(Random, DrawsEveryValueOfTheRangeAndRepeatsForTheSameSeed)
{
    platform::RandomSource first(42);
    platform::RandomSource second(42);
    platform::Random a = first.make_generator();
    platform::Random b = second.make_generator();
    // One slot for each value from -3 to 3; the upper bound 4 is exclusive.
    std::vector<int> seen(7, 0);
    for (int i = 0; i < 7000; ++i) {
        const int value = a.range(-3, 4);
        ASSERT_EQ(value, b.range(-3, 4));
        // These must be fatal assertions, because the value is turned into an index just below and
        // one out of range would write outside the vector.
        ASSERT_GE(value, -3);
        ASSERT_LT(value, 4);
        ++seen[static_cast<std::size_t>(value + 3)];
    }
    // 7000 draws over 7 values average 1000 each, so 800 leaves room for chance yet catches a
    // value that is rarely drawn. The seed is fixed, so the counts do not change from run to run.
    for (int count : seen)
        EXPECT_GT(count, 800);
    // Successive generators of one source draw differently.
    EXPECT_NE(first.make_generator().range(0, 1 << 30), first.make_generator().range(0, 1 << 30));
    // With an exclusive upper bound, equal bounds leave nothing to draw, which is an error.
    EXPECT_THROW(a.range(2, 2), platform::Failure);
}

// A subscriber that fails is logged and stops neither the others nor the command that announced it.
TEST(Events, AFailingSubscriberStopsNothing)
{
    auto t = wordmole::testing::TestGame::fresh();
    t->settle();
    auto& bus = t->game().scene().events();
    int heard = 0;
    // The failing subscriber is registered first on purpose: delivery follows subscription order,
    // so the counter below is reached only if the bus carries on after the exception.
    bus.subscribe<platform::CommandStarting>([](const auto&) { throw platform::Failure("subscriber broke"); });
    bus.subscribe<platform::CommandStarting>([&](const auto&) { ++heard; });
    // Reads and drops what was logged so far, so that the last check sees only what the press
    // adds.
    t->log();
    ASSERT_TRUE(t->press("Button_option"));
    EXPECT_EQ(heard, 1);
    // The press took effect although a subscriber threw while it was being announced.
    EXPECT_EQ(t->game().main().control, "custom");
    EXPECT_EQ(t->log(), std::vector<std::string>{"error: subscriber broke"});
}

// Subscribers hear in the order they subscribed; one subscribed while an event is published hears the later ones.
TEST(Events, ASubscriberAddedWhilePublishingHearsLaterEvents)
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
        // Subscribed while a publish runs: heard from then on. Enough of them to move
        // the list, and the running handler still reaches what it holds afterwards.
        for (int i = 0; i < 8; ++i)
            bus.subscribe<Rang>([&heard, i](const Rang&) {
                if (i == 0)
                    heard.push_back("rang again");
            });
        heard.push_back("knocked");
    });
    bus.publish(Rang{2});
    bus.publish(Knocked{});
    bus.publish(Rang{3});
    EXPECT_EQ(heard, (std::vector<std::string>{"rang 2", "knocked", "rang 3", "rang again"}));
}

TEST(TextFold, FoldsOnlyWidthAsciiCaseAndSpaces)
{
    struct Case {
        const char* typed;
        const char* folded;
    };
    const Case cases[] = {
        {"  蘋果 ", "蘋果"},
        {"\u3000蘋果\u3000", "蘋果"},                                         // ideographic spaces
        {"ｉＰａｄ", "ipad"},                                                 // full-width letters
        {"７－１１", "7-11"},                                                 // full-width digits and sign
        {"Hello   \t World", "hello world"},                                  // inner spaces made one
        {"苹果", "苹果"},                                                     // another character, not another width
        {"ﾀ", "ﾀ"},                                                           // half-width katakana is left alone
        {"a\xff b", "a\xff b"},                                               // ill-formed bytes stay
        {"\xc0\xaf\xed\xa0\x80Ｘ\xe8\x98", "\xc0\xaf\xed\xa0\x80x\xe8\x98"},  // overlong, surrogate, cut short
        {"Ｃafé ＯＫ😀", "café ok😀"},                                          // two- and four-byte characters kept
        {"\u3000 \t", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(platform::folded(c.typed), c.folded);
    }
}
