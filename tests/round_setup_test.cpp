// Setting up a round: the counts, the deal, the word pair and its list, the result lines.
#include "flow/button.hpp"
#include "flow/main.hpp"
#include "platform/element.hpp"
#include "platform/random.hpp"
#include "round/temporality.hpp"
#include "save/puzzles.hpp"
#include "save/word_lists.hpp"
#include "support/test_game.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

using wordmole::testing::TestGame;

namespace {

using Lists = std::map<std::string, std::vector<std::string>>;

const char* const list_keys[] = {"puzzle_default_1", "puzzle_default_2", "puzzle_default_3", "puzzle_default_4",
                                 "puzzle_custom_1",  "puzzle_custom_2",  "puzzle_custom_3",  "puzzle_custom_4"};

// A current save file: small built-in lists of known pairs, empty custom lists,
// and whatever `lists` gives instead.
std::string save_text(const Lists& lists = {})
{
    // An ordered_json keeps its keys in the order they are set, so the text starts with version
    // and language and then holds the lists, in the same order on each call.
    nlohmann::ordered_json record;
    record["version"] = 18;
    record["language"] = "Chinese";
    for (int k = 1; k <= 4; ++k) {
        const std::string n = std::to_string(k);
        // A list is flat, with the two words of a pair side by side: list 3 holds 3甲1, 3乙1 as one
        // pair and 3甲2, 3乙2 as the next. The number in front keeps the words of one list distinct
        // from those of the others.
        record["puzzle_default_" + n] = {n + "甲1", n + "乙1", n + "甲2", n + "乙2"};
    }
    // Ninety blank entries hold no pair, so a test that wants to play a custom list has to give it
    // through `lists`.
    for (int k = 1; k <= 4; ++k)
        record["puzzle_custom_" + std::to_string(k)] = std::vector<std::string>(90, "");
    // The assignment replaces a whole list under its key and merges nothing. A list given with two
    // words therefore has exactly one pair, with none of the known ones left beside it.
    for (const auto& [key, list] : lists)
        record[key] = list;
    return record.dump() + "\n";
}

// Parsed into a plain json, whose keys are sorted, so comparing two of these ignores the order of
// keys in the file. Text that is not JSON throws and fails the test.
nlohmann::json stored(const TestGame& t)
{
    return nlohmann::json::parse(t.save_file());
}

// A custom list of 90 entries holding `pairs` from entry `first` on.
std::vector<std::string> custom_list(int first, const std::vector<std::string>& entries)
{
    // The copy overwrites entries in place and does not grow the list, so `first` plus the number
    // of entries must stay within 90. `first` counts from 0: with first 4, two words land in
    // entries 4 and 5.
    std::vector<std::string> list(90, "");
    std::copy(entries.begin(), entries.end(), list.begin() + first);
    return list;
}

// The counts are passed as text so that a test can also type an empty box, a word or a number too
// large for an int.
void type_counts(TestGame& t, const char* people, const char* spies, const char* blanks)
{
    t.type("InputField_people", people);
    t.type("InputField_spy", spies);
    t.type("InputField_whiteboard", blanks);
}

// `save_file` is the text of the save, not a path. The log is read once and thrown away after
// settling, so that a test which then presses a button compares its log with the lines of that
// press alone. A fixed seed makes the draws repeatable.
std::unique_ptr<TestGame> set_up(const std::string& save_file, std::uint64_t seed = 1)
{
    auto t = TestGame::with_save_file(save_file, seed);
    t->settle();
    t->log();
    return t;
}

// Nothing of a round has been set up: the state is as created and the set-up screen stays.
void expect_no_round(TestGame& t)
{
    // These checks fit a game that has not had a round yet, since a finished round would leave its
    // own values. The two words are tested for having no value at all, which is different from
    // being an empty word, and the two labels show that no result line was written before the
    // stop.
    const auto& round = t.game().round();
    EXPECT_TRUE(round.order.empty());
    EXPECT_EQ(round.int_total, 0);
    EXPECT_EQ(round.int_survival_total, 0);
    EXPECT_FALSE(round.cipher_people.has_value());
    EXPECT_FALSE(round.cipher_spy.has_value());
    EXPECT_EQ(t.game().main().control, "ready_OK");
    EXPECT_EQ(t.element("Text_answer").text(), "");
    EXPECT_EQ(t.element("Text_survival").text(), "");
}

// The one line a count that is not a number leaves.
std::vector<std::string> not_a_number(const char* text)
{
    return {"error: not a 32-bit integer: \"" + std::string(text) + "\""};
}

}

TEST(Startgame, KnowsEveryCaptionTheDropdownOffers)
{
    // The scene holds the dropdown's options, the word lists' table their
    // captions: a list added to one and not the other would never be played.
    auto t = TestGame::fresh();
    // Compared as vectors, so the captions must also stand in the same order as the dropdown's
    // options, not just be the same set.
    std::vector<std::string> captions;
    for (const auto& list : wordmole::word_lists)
        captions.emplace_back(list.caption);
    EXPECT_EQ(t->element("Dropdown_puzzle").options(), captions);
}

TEST(Startgame, AcceptsOnlyCountsThatMakeARound)
{
    // Accepted deals a round. The other three leave none and differ in the log: Refused gives the
    // line 人數不合格, Unparsable names the bad text, and Ignored says nothing.
    enum class Outcome { Accepted, Refused, Unparsable, Ignored };
    struct Case {
        const char* people;
        const char* spies;
        const char* blanks;
        Outcome outcome;
        // A blank count left empty is filled in with 0 even when the round is then refused, or
        // when another count cannot be parsed. It stays empty when the civilians or the spies are
        // missing, because that stops the press earlier.
        const char* blanks_after;
        const char* unparsable = nullptr;  // the count the failure names
    };
    // The rows follow one rule: at least one spy, fewer spies than civilians, from zero up to as
    // many blanks as spies, and at most 99 players. So 3/3 fails on the spies and 4/1/2 on the
    // blanks. The huge rows satisfy the comparisons between the counts, so the total alone must
    // refuse them: 2147483647 + 1073741824 + 1073741823 would wrap to -2 in 32 bits and look
    // small.
    const Case cases[] = {
        {"2", "1", "", Outcome::Accepted, "0"},
        {"5", "2", "1", Outcome::Accepted, "1"},
        {"2", "1", "1", Outcome::Accepted, "1"},
        {"3", "3", "", Outcome::Refused, "0"},
        {"4", "1", "2", Outcome::Refused, "2"},
        {"2", "0", "", Outcome::Refused, "0"},
        {"3", "1", "-1", Outcome::Refused, "-1"},
        {"1", "1", "0", Outcome::Refused, "0"},
        {"-5", "1", "", Outcome::Refused, "0"},
        // At most 99 players, whatever the 32-bit sum would make of the counts.
        {"97", "1", "1", Outcome::Accepted, "1"},
        {"50", "49", "", Outcome::Accepted, "0"},
        {"98", "1", "1", Outcome::Refused, "1"},
        {"50", "49", "1", Outcome::Refused, "1"},
        {"2147483647", "1", "0", Outcome::Refused, "0"},
        {"2147483647", "1073741824", "1073741823", Outcome::Refused, "1073741823"},
        {"2147483647", "2147483646", "2147483646", Outcome::Refused, "2147483646"},
        {"abc", "1", "", Outcome::Unparsable, "0", "abc"},
        {"3", "x", "1", Outcome::Unparsable, "1", "x"},
        {"3", "1", "二", Outcome::Unparsable, "二", "二"},
        {"2147483648", "1", "", Outcome::Unparsable, "0", "2147483648"},
        {"", "1", "", Outcome::Ignored, ""},
        {"3", "", "", Outcome::Ignored, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.people << '/' << c.spies << '/' << c.blanks);
        // Each case gets its own game and save file, because expect_no_round needs a state in
        // which no earlier case has dealt.
        auto t = set_up(save_text());
        type_counts(*t, c.people, c.spies, c.blanks);
        // With both words typed the round plays them and saves nothing, so an accepted case can
        // expect an empty log.
        t->type("InputField_customPeople", "蘋果");
        t->type("InputField_customSpy", "香蕉");
        // The press itself must be taken in each case, also where the counts are then refused or
        // ignored. Otherwise an unchanged state would prove nothing about the counts.
        ASSERT_TRUE(t->press("Button_start"));

        const auto log = t->log();
        EXPECT_EQ(t->element("InputField_whiteboard").text(), c.blanks_after);
        switch (c.outcome) {
        case Outcome::Accepted: {
            EXPECT_EQ(log, std::vector<std::string>{});
            // Converted here and not before the switch, since std::stoi throws on texts such as
            // "abc" or "". The blanks come from blanks_after because the typed text may be empty
            // where the game counts 0.
            const int C = std::stoi(c.people), S = std::stoi(c.spies), B = std::stoi(c.blanks_after);
            const auto& round = t->game().round();
            EXPECT_EQ(round.int_total, C + S + B);
            EXPECT_EQ(round.order.size(), static_cast<std::size_t>(C + S + B));
            EXPECT_EQ(round.int_survival_total, C + S + B);
            EXPECT_EQ(t->element("Text_survival").text(),
                      "平民：" + std::to_string(C) + "   臥底：" + std::to_string(S) + "   白板：" + std::to_string(B));
            // No frame has run since the press, so the control still asks for the deal to be laid
            // out.
            EXPECT_EQ(t->game().main().control, "distribute");
            break;
        }
        case Outcome::Refused:
            EXPECT_EQ(log, std::vector<std::string>{"人數不合格"});
            expect_no_round(*t);
            break;
        case Outcome::Unparsable:
            EXPECT_EQ(log, not_a_number(c.unparsable));
            expect_no_round(*t);
            break;
        case Outcome::Ignored:
            EXPECT_EQ(log, std::vector<std::string>{});
            expect_no_round(*t);
            break;
        }
    }
}

TEST(Startgame, DealsExactlyTheSpiesAndBlanksAsked)
{
    const int players = 10;
    // One set of roles for each seat, gathered over the seeds.
    std::vector<std::set<int>> roles_seen(players);
    // A seat gets a given role in at least three of ten rounds on average, so 300 rounds leave
    // practically no chance of missing one. The seeds are fixed, so the result is also the same on
    // each run.
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        auto t = set_up(save_text(), seed);
        type_counts(*t, "4", "3", "3");
        t->type("InputField_customPeople", "蘋果");
        t->type("InputField_customSpy", "香蕉");
        t->press("Button_start");
        const auto& order = t->game().round().order;
        ASSERT_EQ(order.size(), static_cast<std::size_t>(players));
        // The three counts add up to the ten seats, so together they also rule out a seat with
        // some other value.
        EXPECT_EQ(std::count(order.begin(), order.end(), wordmole::role_civilian), 4);
        EXPECT_EQ(std::count(order.begin(), order.end(), wordmole::role_spy), 3);
        EXPECT_EQ(std::count(order.begin(), order.end(), wordmole::role_blank), 3);
        for (int i = 0; i < players; ++i)
            roles_seen[i].insert(order[i]);
    }
    // Every seat can be dealt every role.
    for (int i = 0; i < players; ++i)
        EXPECT_EQ(roles_seen[i].size(), 3u) << "seat " << i + 1;
}

TEST(Startgame, DrawsSpiesThenBlanksThenTheEntryThenTheSwap)
{
    // The six words differ, so the words of the round show which entry was drawn and which way
    // round the pair was given.
    const std::vector<std::string> list = {"a1", "b1", "a2", "b2", "a3", "b3"};
    for (std::uint64_t seed : {3u, 11u, 12345u}) {
        SCOPED_TRACE(seed);
        auto t = set_up(save_text({{"puzzle_default_3", list}}), seed);
        type_counts(*t, "5", "2", "1");
        t->choose("謎組三");
        t->press("Button_start");

        // The same draws from the press's one generator, in their order.
        platform::RandomSource source(seed);
        // A second source with the same seed gives the same generator as the game's own, as long
        // as the game has made none before the press. A new draw anywhere ahead of the deal would
        // break the match.
        platform::Random generator = source.make_generator();
        std::vector<int> deal(8, 0);
        // A draw that hits a taken seat is dropped but still uses up a number. With the draws 4,
        // 4, 1 the spies sit at indexes 4 and 1 after three draws, and everything later shifts by
        // one. The upper bound 8 is not drawn itself.
        for (int set = 0; set < 2;) {
            const int r = generator.range(0, 8);
            if (deal[r] == 0) {
                deal[r] = 1;
                ++set;
            }
        }
        // The blanks are drawn over the same eight seats, so a hit on a spy's seat is drawn again
        // too. Dealing blanks before spies would use the same numbers for other roles.
        for (int set = 0; set < 1;) {
            const int r = generator.range(0, 8);
            if (deal[r] == 0) {
                deal[r] = 2;
                ++set;
            }
        }
        // The draw is over entries, not pairs, and is then rounded down to the first word of its
        // pair: 5 becomes 4, which is a3 with b3.
        int r = generator.range(0, 6);
        r -= r % 2;
        const bool first_to_civilians = generator.range(0, 2) == 1;

        const auto& round = t->game().round();
        EXPECT_EQ(round.order, deal);
        // With r at 4 and the last draw at 0, the civilians get b3 and the spies a3. With the last
        // draw at 1 it is the other way round.
        EXPECT_EQ(round.cipher_people, list[first_to_civilians ? r : r + 1]);
        EXPECT_EQ(round.cipher_spy, list[first_to_civilians ? r + 1 : r]);
    }
}

TEST(Startgame, TypedWordsBypassTheSaveFile)
{
    struct Case {
        const char* people_word;
        const char* spy_word;
        bool typed_pair;
    };
    // Both boxes have to hold something for the typed pair to count. Spaces are enough and are
    // kept as typed, while one word alone is passed over and the round takes a pair from built-in
    // list 1.
    const Case cases[] = {
        {"蘋果", "香蕉", true},
        {" ", "  ", true},
        {"蘋果", "", false},
        {"", "香蕉", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.people_word << "\"/\"" << c.spy_word << '"');
        // List 1 holds a single pair, so a round that falls back to it must play 上 and 下, in
        // either order.
        auto t = set_up(save_text({{"puzzle_default_1", {"上", "下"}}}));
        // Far in the past, so a rewrite within the same second still shows.
        const auto old_time = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
        std::filesystem::last_write_time(t->save_path(), old_time);
        const std::string before = t->save_file();

        type_counts(*t, "3", "1", "");
        t->type("InputField_customPeople", c.people_word);
        t->type("InputField_customSpy", c.spy_word);
        t->press("Button_start");

        const auto& round = t->game().round();
        EXPECT_EQ(t->game().main().control, "distribute");
        // The boxes keep their text after the press, whether their words were played or passed
        // over.
        EXPECT_EQ(t->element("InputField_customPeople").text(), c.people_word);
        EXPECT_EQ(t->element("InputField_customSpy").text(), c.spy_word);
        if (c.typed_pair) {
            EXPECT_EQ(round.cipher_people, c.people_word);
            EXPECT_EQ(round.cipher_spy, c.spy_word);
            EXPECT_EQ(t->log(), std::vector<std::string>{});
            EXPECT_EQ(t->save_file(), before);
            EXPECT_EQ(std::filesystem::last_write_time(t->save_path()), old_time);
            EXPECT_EQ(t->element("Text_answer").text(),
                      std::string("平民：<color=#5EBCF0FF>") + c.people_word + "</color>   臥底：<color=#FF6F6FFF>"
                          + c.spy_word + "</color>");
        } else {
            // Compared as sets because the swap decides who gets which word. value_or turns a
            // missing word into a failed comparison instead of an exception.
            EXPECT_EQ((std::set<std::string>{round.cipher_people.value_or(""), round.cipher_spy.value_or("")}),
                      (std::set<std::string>{"上", "下"}));
            EXPECT_EQ(t->log(), (std::vector<std::string>{"成功存檔", "成功存檔"}));
        }
    }
}

TEST(Startgame, ConsumesTheBuiltInPairItPlays)
{
    const std::vector<std::string> list = {"吉他", "烏克麗麗", "蛞蝓", "蝸牛", "圖書館", "博物館"};
    std::set<std::string> played;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        auto t = set_up(save_text({{"puzzle_default_2", list}}), seed);
        // The expected file is this one with a single list replaced, so the comparison also
        // catches a change to the version, the language or another list.
        const nlohmann::json before = stored(*t);
        type_counts(*t, "2", "1", "");
        t->choose("謎組二");
        t->press("Button_start");

        // A built-in round logs two saves even when pairs are left in its list, just as when the
        // last pair is taken and the list refilled.
        EXPECT_EQ(t->log(), (std::vector<std::string>{"成功存檔", "成功存檔"}));
        const auto& round = t->game().round();
        const std::set<std::string> pair = {round.cipher_people.value(), round.cipher_spy.value()};
        std::vector<std::string> rest;
        for (std::size_t k = 0; k < list.size(); k += 2) {
            // If 蛞蝓 and 蝸牛 were played, the other two pairs stay in `rest` in their old order.
            // Words mixed from two pairs match none of the three, which leaves six entries instead
            // of four and fails the size check below.
            if (pair != std::set<std::string>{list[k], list[k + 1]}) {
                rest.push_back(list[k]);
                rest.push_back(list[k + 1]);
            } else {
                played.insert(list[k]);
            }
        }
        ASSERT_EQ(rest.size(), list.size() - 2) << "the pair played is not a pair of the list";
        nlohmann::json expected = before;
        expected["puzzle_default_2"] = rest;
        EXPECT_EQ(stored(*t), expected);
    }
    // The twelve seeds must between them play each of the three pairs, so a draw stuck on one part
    // of the list is noticed.
    EXPECT_EQ(played.size(), 3u);
}

TEST(Startgame, TheLastPairOfAListRefillsIt)
{
    auto t = set_up(save_text({{"puzzle_default_4", {"吉他", "烏克麗麗"}}}));
    type_counts(*t, "2", "1", "");
    t->choose("謎組四");
    t->press("Button_start");

    EXPECT_EQ(t->log(), (std::vector<std::string>{"成功存檔", "成功存檔"}));
    const auto& round = t->game().round();
    EXPECT_EQ((std::set<std::string>{round.cipher_people.value_or(""), round.cipher_spy.value_or("")}),
              (std::set<std::string>{"吉他", "烏克麗麗"}));
    const auto refilled = stored(*t)["puzzle_default_4"].get<std::vector<std::string>>();
    // Checked on its own, since two empty lists would pass the comparison that follows.
    EXPECT_FALSE(refilled.empty());
    // The file was read before this call, so the list compared is the one the round itself wrote,
    // whatever the call does.
    EXPECT_EQ(refilled, t->game().puzzles().reset_puzzle("puzzle_default_4"));
}

TEST(Startgame, FallsBackToBuiltInListOne)
{
    // Three ways to have no list to play: a custom list whose entries are blank in this save, a
    // caption that belongs to no list, and no caption at all.
    for (const char* caption : {"自訂二", "謎組五", ""}) {
        SCOPED_TRACE(caption);
        auto t = set_up(save_text({{"puzzle_default_1", {"上", "下", "左", "右"}}}));
        type_counts(*t, "2", "1", "");
        t->choose(caption);
        t->press("Button_start");

        EXPECT_EQ(t->log(), (std::vector<std::string>{"成功存檔", "成功存檔"}));
        const auto& round = t->game().round();
        const std::set<std::string> pair = {round.cipher_people.value_or(""), round.cipher_spy.value_or("")};
        const auto list_1 = stored(*t)["puzzle_default_1"].get<std::vector<std::string>>();
        // The pair missing from list 1 must be the one played. This shows that the fall-back also
        // uses up its pair like a round that chose the list.
        if (pair == std::set<std::string>{"上", "下"})
            EXPECT_EQ(list_1, (std::vector<std::string>{"左", "右"}));
        else
            EXPECT_EQ(list_1, (std::vector<std::string>{"上", "下"}));
        EXPECT_EQ(t->game().main().control, "distribute");
    }
}

TEST(Startgame, SwapsOnlyBuiltInPairs)
{
    int first_to_civilians = 0;
    const int rounds = 200;
    for (std::uint64_t seed = 1; seed <= rounds; ++seed) {
        // With one pair in the list the swap is the only thing that varies between the seeds, so
        // counting 上 counts the swaps.
        auto t = set_up(save_text({{"puzzle_default_1", {"上", "下"}}}), seed);
        type_counts(*t, "2", "1", "");
        t->press("Button_start");
        const auto& round = t->game().round();
        ASSERT_TRUE(round.cipher_people == "上" || round.cipher_people == "下");
        EXPECT_NE(round.cipher_people, round.cipher_spy);
        first_to_civilians += round.cipher_people == "上";
    }
    // About half: 100 expected, 7 the standard deviation.
    EXPECT_GT(first_to_civilians, 60);
    // Each bound lies 40 from the middle, more than five standard deviations, so a fair swap has
    // ample room while one stuck on a side gives 0 or 200.
    EXPECT_LT(first_to_civilians, 140);

    std::set<std::string> played;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        // The pairs sit in entries 4 and 5 and in 8 and 9, with blanks before, between and after.
        // The draw has to pass over the blanks without splitting a pair.
        auto t = set_up(save_text({{"puzzle_custom_3", custom_list(4, {"貓", "狗", "", "", "咖啡", "茶"})}}), seed);
        const std::string before = t->save_file();
        type_counts(*t, "2", "1", "");
        t->choose("自訂三");
        t->press("Button_start");
        const auto& round = t->game().round();
        const std::string people = round.cipher_people.value_or("");
        // The first word of a custom pair goes to the civilians each time, so here the order is
        // checked and not just the set of words.
        EXPECT_TRUE((people == "貓" && round.cipher_spy == "狗") || (people == "咖啡" && round.cipher_spy == "茶"))
            << people << '/' << round.cipher_spy.value_or("");
        played.insert(people);
        // Custom lists are never changed by a round.
        EXPECT_EQ(t->log(), std::vector<std::string>{});
        EXPECT_EQ(t->save_file(), before);
    }
    EXPECT_EQ(played.size(), 2u);
}

TEST(Startgame, StopsWithoutAChangeWhenThereIsNoPairToPlay)
{
    struct Case {
        const char* name;
        const char* caption;
        Lists lists;
        bool remove_file;
        // Only the start is compared, since a line about the missing file goes on with text that
        // depends on the test's directory.
        std::string failure;  // how the one log line starts
    };
    // In the first case both steps fail: the chosen custom list is blank, and built-in list 1,
    // which the round falls back to, is empty as well. The second case cannot even read the lists.
    const Case cases[] = {
        {"built-in list 1 empty after the fall-back",
         "自訂一",
         {{"puzzle_default_1", {}}},
         false,
         "error: no word pair to play: built-in list 1 is empty"},
        {"the save file is gone", "謎組一", {}, true, "error: cannot open "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = set_up(save_text(c.lists));
        if (c.remove_file)
            std::filesystem::remove(t->save_path());
        // Read after the removal, so the last check compares with what the press found on the
        // disk.
        const std::string before = t->save_file();
        type_counts(*t, "2", "1", "");
        t->choose(c.caption);
        t->press("Button_start");
        const auto log = t->log();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].substr(0, c.failure.size()), c.failure) << log[0];
        expect_no_round(*t);
        EXPECT_EQ(t->save_file(), before);
    }
}

TEST(Startgame, AnUnpairedLastCustomEntryStopsWithoutAChange)
{
    // Three words: the draws 0 and 1 give the pair, the draw 2 has no partner.
    const std::string save = save_text({{"puzzle_custom_1", custom_list(0, {"甲", "乙", "", "丙"})}});
    int played = 0;
    int stopped = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        auto t = set_up(save, seed);
        type_counts(*t, "2", "1", "");
        t->choose("自訂一");
        t->press("Button_start");
        const auto log = t->log();
        // The seed decides which way a round goes, so the control tells the two cases apart and
        // each is then checked in full.
        if (t->game().main().control == "distribute") {
            ++played;
            EXPECT_EQ(log, std::vector<std::string>{});
            EXPECT_EQ(t->game().round().cipher_people, "甲");
            EXPECT_EQ(t->game().round().cipher_spy, "乙");
        } else {
            ++stopped;
            // The number counts the words left once the blanks are passed over: 丙 is entry 3 in
            // the file but entry 2 here, after 甲 and 乙.
            EXPECT_EQ(log, std::vector<std::string>{"error: entry 2 of the word list has no partner"});
            expect_no_round(*t);
        }
        EXPECT_EQ(t->save_file(), save);
    }
    // About one draw in three should stop the round, so forty seeds must show both outcomes.
    // Without these two checks one branch could go untested unnoticed.
    EXPECT_GT(played, 0);
    EXPECT_GT(stopped, 0);
}
