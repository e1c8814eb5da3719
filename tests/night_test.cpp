// A game night: names beside the seats, seat buttons for the vote, scores over rounds and
// reloads, and the round told back after its verdict.
#include "driver.hpp"
#include "flow/main.hpp"
#include "game/game.hpp"
#include "party/player_names.hpp"
#include "party/scores.hpp"
#include "party/table_events.hpp"
#include "platform/rich_text.hpp"
#include "platform/scene.hpp"
#include "platform/storage.hpp"
#include "round/temporality.hpp"
#include "support/test_game.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using wordmole::testing::read_file;

using Json = nlohmann::json;
using wordmole::testing::TemporaryDirectory;

// The codes fill the deals and also index the arrays of three, one value a side, so the order
// civilian, spy, blank holds for every table of chances and points below.
constexpr int C = wordmole::role_civilian;
constexpr int S = wordmole::role_spy;
constexpr int W = wordmole::role_blank;

// What a label shows once its colour tags are read: its runs' text, joined.
std::string shown(const std::string& text)
{
    // Only the colours are lost; tags that the reader takes as plain text stay in the result.
    std::string all;
    for (const auto& run : platform::rich_text_runs(text))
        all += run.text;
    return all;
}

// One driver on a directory; a new one on the same directory is a reload.
class Night {
public:
    // Every Night starts from the same RandomSource(3), so a run repeats. The files outlive it in
    // the directory, which the caller must keep longer than the Night. With resume set, a reload
    // comes back to the round under way; without it, to the set-up.
    explicit Night(const std::filesystem::path& directory, bool resume = false)
        : m_driver(std::make_unique<platform::DiskStorage>(directory), platform::RandomSource(3), resume)
    {
        ok("frames 2");
    }
    // An answer that is no JSON throws here and fails the test at once.
    Json run(const std::string& line) { return Json::parse(m_driver.handle(line)); }
    // For commands whose whole answer is {"ok":true}; a tap answers with what became of it and
    // goes through run instead. The ASSERT returns from this method alone, so a test carries on
    // after a refused command.
    void ok(const std::string& line) { ASSERT_EQ(run(line), Json::parse(R"({"ok":true})")) << line; }
    Json get(const std::string& path) { return run("get " + path); }
    // Throws when the path leads to no element with a text, since at finds no such member.
    std::string text(const std::string& path) { return get(path).at("text").get<std::string>(); }
    bool visible(const std::string& path) { return get(path).at("visible").get<bool>(); }
    wordmole::Game& game() { return m_driver.game(); }

    void counts(int people, int spy, int whiteboard)
    {
        // The fields are typed one after another and a frame follows, as the screen takes up new
        // counts only when it runs.
        ok("type InputField_people " + std::to_string(people));
        ok("type InputField_spy " + std::to_string(spy));
        ok("type InputField_whiteboard " + std::to_string(whiteboard));
        ok("frames 1");
    }
    // A round with this deal, every word seen and hidden, on the discussion screen.
    void discuss(const std::vector<int>& deal)
    {
        // The counts come from the deal itself, so {C, C, C, S} types 3, 1 and 0 and the order put
        // in later has as many seats as the round that was started.
        const auto count = [&](int code) { return static_cast<int>(std::count(deal.begin(), deal.end(), code)); };
        counts(count(C), count(S), count(W));
        ok("type InputField_customPeople 蘋果");
        ok("type InputField_customSpy 香蕉");
        ok("press Button_start");
        // The game has dealt at random by now. Its order is replaced before a frame runs or a word
        // is shown, so that nobody sees a word of the first deal.
        game().round().order = deal;
        ok("frames 2");
        // One press shows a word and another hides it, so the number of presses is left to the
        // game: the loop runs until the deal says it is over.
        while (run("state").at("Main.control") == "distribute_OK")
            ok("press Button_showHide"), ok("frames 2");
        ASSERT_EQ(run("state").at("Main.control"), "discuss_OK") << "the counts of the deal make no round";
    }
    void vote(int seat)
    {
        // Pressing, unlike tapping, carries no time, so votes can follow each other at once
        // without being taken for the tail of a double tap. The round may already be decided; the
        // vote then still counts a seat out.
        ok("type InputField_discuss " + std::to_string(seat));
        ok("press Button_confirm");
    }
    void end()
    {
        // A single press ends the round, where a finger's tap would only arm the button.
        ok("press Button_end");
        ok("frames 2");
    }
    // One entry a seat, seat 1 first, added up over all rounds kept so far.
    std::vector<int> points() { return run("state").at("Scores").at("points").get<std::vector<int>>(); }

private:
    wordmole::Driver m_driver;
};

TEST(PlayerNames, KeepsEachNameTrimmedWithoutControlsAndAtMostTwelveCharacters)
{
    struct Case {
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {"小明", "小明"},
        {"\"  阿華  \"", "阿華"},
        {"\u3000小 美\u3000", "小 美"},
        {"一二三四五六七八九十壹貳參", "一二三四五六七八九十壹貳"},
        {"abcdefghijk 參", "abcdefghijk"},
        {"\"a\\tb\"", "ab"},
        {"\"\"", ""},
        // Nothing that turns the line's direction or hides: a name reads as typed, to its end.
        {R"("\u202e明小\u202c")", "明小"},
        {R"("\u2067阿\u200f華\u2069\u061c")", "阿華"},
        {R"("\u200b小\u2060明\ufeff\u200c")", "小明"},
        {R"("小\u2028明\u0085")", "小明"},
        {R"("\u200d小明\u200d")", "小明"},
        // The cut never splits what shows as one character.
        {"一二三四五六七八九十壹👍🏽", "一二三四五六七八九十壹"},
        {"一二三四五六七八九👨\u200d👩\u200d👧", "一二三四五六七八九"},
        {"一二三四五六七八九十壹🇹🇼", "一二三四五六七八九十壹"},
        {"一二三四五六七八九十壹e\u0301", "一二三四五六七八九十壹"},
        {"👨\u200d👩\u200d👧🇹🇼", "👨\u200d👩\u200d👧🇹🇼"},
        {"👍🏽a\u0301\u0302", "👍🏽a\u0301\u0302"},
    };
    TemporaryDirectory directory;
    Night night(directory.path());
    // Four seats, so that seat 2 has a field. Each case then types over the name of the one
    // before.
    night.counts(3, 1, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        night.ok(std::string("type InputField_name2 ") + c.typed);
        night.ok("frames 1");
        EXPECT_EQ(night.game().part<wordmole::PlayerNames>().name(2), c.kept);
    }
}

TEST(PlayerNames, FieldsFollowTheCountsUpToTwentySeats)
{
    struct Case {
        int people, spy, whiteboard;
        int fields;
        const char* more;  // the line under the fields, "" when off
    };
    // The fields are as many as the three counts add up to, but at most twenty: 16 + 3 + 2 is 21,
    // which gives 20 fields and the line about the rest. No seats at all give the other line.
    const Case cases[] = {
        {3, 1, 1, 5, ""},
        {4, 1, 0, 5, ""},
        {15, 3, 2, 20, ""},
        {16, 3, 2, 20, "21號以後的玩家只顯示號碼"},
        {0, 0, 0, 0, "先填好人數，就會出現每個座位的名字欄"},
    };
    TemporaryDirectory directory;
    Night night(directory.path());
    night.ok("press Button_names");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.people << '/' << c.spy << '/' << c.whiteboard);
        night.counts(c.people, c.spy, c.whiteboard);
        int fields = 0;
        // Seats beyond the last named one have no field to ask for, so the loop stops there.
        for (int seat = 1; seat <= wordmole::named_seats; ++seat)
            fields += night.visible("Group_name" + std::to_string(seat)) ? 1 : 0;
        EXPECT_EQ(fields, c.fields);
        const bool more = night.visible("Text_namesMore");
        // The line's text is compared only while it shows; a hidden one counts as "".
        EXPECT_EQ(more ? night.text("Text_namesMore") : "", c.more);
    }
    night.ok("type InputField_spy abc");
    night.ok("frames 1");
    EXPECT_FALSE(night.visible("Group_name1"));
}

TEST(PlayerNames, SurviveAReloadInAFileOfTheirOwnAndLeaveTheSaveAsItIs)
{
    TemporaryDirectory directory;
    std::string save;
    {
        Night night(directory.path());
        // Taken after the start has written the save and before any name is typed, so a difference
        // later could only come from the names.
        save = read_file(directory.path() / "Data.json");
        night.counts(3, 1, 0);
        night.ok("type InputField_name1 小明");
        night.ok("type InputField_name3 阿華");
        night.ok("frames 1");
    }
    // The first Night is gone by now, so whatever it writes on its way out is compared too.
    EXPECT_EQ(read_file(directory.path() / "Data.json"), save);
    Night reloaded(directory.path());
    EXPECT_EQ(reloaded.text("InputField_name1"), "小明");
    // The empty middle entry keeps 阿華 at seat 3. The list ends with the last named seat, although
    // the round has four.
    EXPECT_EQ(reloaded.run("state").at("Names"), Json::parse(R"(["小明","","阿華"])"));
}

TEST(PlayerNames, TheDealAsksForTheNamedPlayerAndNamesHimOnHisWord)
{
    TemporaryDirectory directory;
    Night night(directory.path());
    night.counts(2, 1, 0);
    night.ok("type InputField_name1 小明");
    night.ok("press Button_start");
    night.ok("frames 2");
    // Before the tap the line says whom to hand the phone to; once the word shows, it says whose
    // word it is.
    EXPECT_EQ(night.text("Text_seatName"), "請把手機交給 小明");
    // The taps lie a second apart, so that the one that hides the word is not ignored as the tail
    // of the one that showed it.
    night.run("tap Button_showHide 1000");
    EXPECT_TRUE(night.visible("Text_cipher"));
    EXPECT_EQ(night.text("Text_seatName"), "小明（1號）");
    night.run("tap Button_showHide 2000");
    // Player 2 has no name: the specified 玩家2 alone says whose turn it is.
    EXPECT_EQ(night.text("Text_playerNumber"), "玩家2");
    EXPECT_FALSE(night.visible("Text_seatName"));
}

TEST(PlayerNames, StandBesideTheSeatInTheFirstSpeakersLineAndTheSeatList)
{
    TemporaryDirectory directory;
    Night night(directory.path());
    for (int seat = 1; seat <= 4; ++seat)
        night.ok("type InputField_name" + std::to_string(seat) + " 名" + std::to_string(seat));
    // An empty string typed into the field takes the name back, leaving seat 2 unnamed between
    // named ones.
    night.ok("type InputField_name2 \"\"");
    night.discuss({C, C, C, S});
    // The game picks the first speaker, so the expected line is built from its state. Seat 2 would
    // stand there as a bare number.
    const int first = night.run("state").at("Party").at("firstSpeaker").get<int>();
    const std::string named = first == 2 ? "2號" : std::to_string(first) + "號 名" + std::to_string(first);
    EXPECT_EQ(night.text("Text_firstSpeaker"), "由 " + named + " 先描述");
    night.vote(4);
    // Seat 4 is the only spy, so this vote decides the round and the list may tell every side.
    EXPECT_EQ(shown(night.text("Text_seats")), "1號 名1 平民  2號 平民  3號 名3 平民  4號 名4 臥底（出局）");
}

TEST(PlayerNames, AreShownAsTypedNeverAsColourTags)
{
    // A closing tag in a name would end the colour of the line it stands in.
    TemporaryDirectory directory;
    Night night(directory.path());
    night.ok("type InputField_name1 </color>紅");
    night.discuss({C, C, C, S});
    night.vote(4);
    const auto runs = platform::rich_text_runs(night.text("Text_roundPoints"));
    // Looked up by the one character after the tag. Had the name closed the line's colour, this
    // character would stand in a run without one.
    const auto red = std::find_if(runs.begin(), runs.end(),
                                  [](const auto& run) { return run.text.find("紅") != std::string::npos; });
    ASSERT_NE(red, runs.end());
    EXPECT_TRUE(red->color.has_value());
    // The word joiner after "<" is invisible: what shows is what was typed.
    std::string seen = red->text;
    // The joiner takes three bytes in UTF-8, hence erase(at, 3). The search starts over after each
    // one until none is left.
    for (std::size_t at; (at = seen.find("\u2060")) != std::string::npos;)
        seen.erase(at, 3);
    // Three civilians and a spy give each winning civilian 3 points.
    EXPECT_EQ(seen, "1號 </color>紅 +3");
}

// A typed word colours itself and nothing more, on every line that shows it: one hidden by its
// colour, one that closes the line's colour to fake the rest of it.
TEST(TypedWords, ReachNoFurtherThanThemselvesOnEveryLine)
{
    using platform::Color;
    using platform::TextRun;
    // The colour of #5EBCF0FF, in which the game shows the civilians' word. The spy's typed word
    // asks for the same one to pass its tail off as the other side's.
    const Color blue{0x5E / 255.0f, 0xBC / 255.0f, 0xF0 / 255.0f, 1};
    const Color red{1, 0x6F / 255.0f, 0x6F / 255.0f, 1};
    const std::string hidden = "<color=#00000000>蘋果</color>";
    const std::string faking = "香蕉</color>   平民：<color=#5EBCF0FF>假";
    // A closing tag that the word did not open itself is shown as text, kept from being read as a
    // tag by the joiner after "<". The blue tag behind it is the word's own and works.
    const std::string shown_closing = "香蕉<\u2060/color>   平民：";
    TemporaryDirectory directory;
    Night night(directory.path());
    night.counts(2, 1, 0);
    night.ok("type InputField_customPeople " + hidden);
    night.ok("type InputField_customSpy " + faking);
    night.ok("press Button_start");
    // Seat 2 gets the spy's word, so the cards must come out as civilian, spy, civilian.
    night.game().round().order = {C, S, C};
    night.ok("frames 2");
    std::vector<std::vector<TextRun>> words;
    // Steps through the deal and keeps the card after each press that leaves a word showing.
    // Presses that hide one add nothing, so three players make three entries.
    while (night.run("state").at("Main.control") == "distribute_OK") {
        night.ok("press Button_showHide");
        if (night.visible("Text_cipher"))
            words.push_back(platform::rich_text_runs(night.text("Text_cipher")));
        night.ok("frames 2");
    }
    // The typed colour has no opacity, so keeping it would leave the card looking empty. It is
    // dropped and the word takes the colour of its line, none here and blue in the answer.
    const std::vector<TextRun> civilian_word = {{"蘋果", std::nullopt}};
    const std::vector<TextRun> spy_word = {{shown_closing, std::nullopt}, {"假", blue}};
    EXPECT_EQ(words, (std::vector<std::vector<TextRun>>{civilian_word, spy_word, civilian_word}));

    // The spy's label and the plain part of his word keep the game's own colours: the closing tag
    // in the word ends nothing but itself.
    const std::vector<TextRun> answer
        = {{"平民：", std::nullopt}, {"蘋果", blue}, {"   臥底：", std::nullopt}, {shown_closing, red}, {"假", blue}};
    EXPECT_EQ(platform::rich_text_runs(night.text("Text_answer")), answer);

    // Voting the only spy out decides the round, which brings up the recap with both words.
    night.vote(2);
    const auto recap = platform::rich_text_runs(night.text("Text_recap"));
    // Guards the step back by five below, which would leave the vector if the recap had fewer
    // runs.
    ASSERT_GE(recap.size(), 5u);
    // The votes come first in the recap and are not looked at here. The words' line is its last
    // five runs, as both words split into their parts.
    const std::vector<TextRun> words_line(recap.end() - 5, recap.end());
    const std::vector<TextRun> expected = {{"\n平民的詞：", std::nullopt},
                                           {"蘋果", blue},
                                           {"　臥底的詞：", std::nullopt},
                                           {shown_closing, red},
                                           {"假", blue}};
    EXPECT_EQ(words_line, expected);
}

TEST(VoteSeats, FillTheVoteFieldAndLeaveOutSeatsAlreadyOut)
{
    TemporaryDirectory directory;
    Night night(directory.path());
    night.ok("type InputField_name2 阿華");
    night.discuss({C, C, S, C});
    EXPECT_TRUE(night.visible("Group_voteSeats"));
    // The label is the button's first child, so its text is asked for at /0.
    EXPECT_EQ(night.get("Button_voteSeat2/0").at("text"), "2號 阿華");
    // The round has four seats, and no button stands for a fifth.
    EXPECT_FALSE(night.visible("Button_voteSeat5"));
    night.ok("press Button_voteSeat2");
    // The button only fills in the field. Nobody is out until the vote is confirmed.
    EXPECT_EQ(night.text("InputField_discuss"), "2");
    night.ok("press Button_confirm");
    EXPECT_FALSE(night.visible("Button_voteSeat2"));
    EXPECT_TRUE(night.visible("Button_voteSeat1"));
    // Taking the vote back must bring the seat's button back as well, or the seat could no longer
    // be chosen by tapping.
    night.ok("call undoVote");
    EXPECT_TRUE(night.visible("Button_voteSeat2"));
}

TEST(WinPoints, WeighEachSidesChanceOfWinningByRandomVotes)
{
    // Worked by hand. 3/1/1: a civilian out first leaves the spy against two (spies), the spy
    // out first leaves the blank in (blanks), the blank out first leaves 3/1/0, where the blank
    // may guess first and then the spy goes next with a chance of 1 in 4. 2/1/1: the blank's
    // exit reaches the spies' verdict, so he is never asked.
    struct Case {
        wordmole::Counts dealt;
        double guess_right;
        std::array<double, 3> chances;
    };
    // Chances stand in the order civilians, spies, blanks. In 2/1/0 the spy goes first with 1 in
    // 3, otherwise he is left against one and wins. In 4/1/1 without guesses, a civilian goes
    // first 4 times in 6, leaving 3/1/1, and the blank once, leaving 4/1/0, where the civilians
    // win 2 in 5: 4/6 × 0.05 + 1/6 × 0.4 = 0.1 for them. The blanks get 4/6 × 0.2 + 1/6 = 0.3.
    const Case cases[] = {
        {{2, 1, 0}, 0, {1.0 / 3, 2.0 / 3, 0}},
        {{3, 1, 1}, 0, {0.05, 0.75, 0.2}},
        {{3, 1, 1}, 0.5, {0.025, 0.675, 0.3}},
        {{2, 1, 1}, 0.5, {0, 0.75, 0.25}},
        {{4, 1, 1}, 0, {0.1, 0.6, 0.3}},
        // A civilian out first leaves 3/1/1 (above), the blank out first 4/1/0 after his guess
        // (civilians 2 in 5 there): only a blank's exit asks for the word.
        {{4, 1, 1}, 0.5, {0.05, 0.5, 0.45}},
        {{4, 1, 2}, 0, {0, 0, 0}},  // more blanks than spies: no round
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dealt.people << '/' << c.dealt.spy << '/' << c.dealt.whiteboard
                                        << " guess " << c.guess_right);
        const auto chances = wordmole::chance_of_winning(c.dealt, c.guess_right);
        // The side's code is the index in both arrays. The tolerance allows for rounding in sums
        // of fractions such as 1/3.
        for (int side = C; side <= W; ++side)
            EXPECT_NEAR(chances[side], c.chances[side], 1e-12) << "side " << side;
    }
}

TEST(WinPoints, KeepEverySeatsExpectedPointsWithinAFifthOfAnothers)
{
    struct Case {
        wordmole::Counts dealt;
        std::array<int, 3> points;        // without the guess rule
        std::array<int, 3> ruled_points;  // with it
    };
    // Rare winners get more. For 4/1/1 without the rule the chances 0.1, 0.6 and 0.3 times 5, 1
    // and 2 points make 0.5, 0.6 and 0.6 a seat. With the rule the blanks win more often, so their
    // points drop and the civilians' rise. 3/1/0 has no blank to guess, so both columns agree.
    const Case cases[] = {
        {{4, 1, 1}, {5, 1, 2}, {9, 1, 1}},  {{5, 1, 1}, {7, 2, 3}, {14, 3, 2}}, {{6, 2, 1}, {7, 1, 1}, {18, 2, 1}},
        {{8, 2, 1}, {6, 2, 1}, {13, 3, 1}}, {{3, 1, 0}, {3, 1, 0}, {3, 1, 0}},
    };
    for (const auto& c : cases) {
        for (const double guess_right : {0.0, wordmole::blank_guess_right}) {
            SCOPED_TRACE(testing::Message() << c.dealt.people << '/' << c.dealt.spy << '/' << c.dealt.whiteboard
                                            << " guess " << guess_right);
            const auto points = wordmole::win_points(c.dealt, guess_right);
            EXPECT_EQ(points, guess_right > 0 ? c.ruled_points : c.points);
            const auto chances = wordmole::chance_of_winning(c.dealt, guess_right);
            // A seat's expected points are its side's points times that side's chance, as every
            // seat of the winning side scores, out or not.
            std::vector<double> expected;
            for (int side = C; side <= W; ++side) {
                // A side that is not in the round has no points. It is left out, since its 0 would
                // be the least and fail every comparison.
                if (points[side] > 0)
                    expected.push_back(points[side] * chances[side]);
            }
            const auto [least, most] = std::minmax_element(expected.begin(), expected.end());
            // 4/1/1 lands exactly on the limit, 0.6 against 0.5, so a little slack is needed for
            // rounding.
            EXPECT_LE(*most, *least * 1.2 + 1e-9);
        }
    }
}

TEST(WinPoints, HoldASideThatRandomVotesHardlyEverWinAtTheMostAWinGives)
{
    // Three spies and three blanks against seven: the civilians win about 3 rounds in 1000.
    const auto points = wordmole::win_points({7, 3, 3}, 0);
    // Points made to match so small a chance would be out of all proportion; they stop at the
    // maximum instead.
    EXPECT_EQ(points[C], wordmole::most_win_points);
    // More blanks than spies make no round and every chance is 0, so there is nothing to weigh.
    // Each side then gets 1 point rather than a division by nothing.
    EXPECT_EQ(wordmole::win_points({4, 1, 2}, 0), (std::array<int, 3>{1, 1, 1}));
}

TEST(WinPoints, AreWhatTheIntroductionsExampleSays)
{
    // The example's numbers are worked out here and looked for in the text. Whoever changes how
    // points are weighed must change the introduction too, or this fails.
    const auto off = wordmole::win_points({4, 1, 1}, 0);
    const auto on = wordmole::win_points({4, 1, 1}, wordmole::blank_guess_right);
    const auto plus = [](int points) { return "+" + std::to_string(points); };
    const std::string notes = wordmole::testing::TestGame::fresh()->element("Text_introductionNotes").text();
    EXPECT_NE(notes.find("4 平民 1 臥底 1 白板時，平民每人 " + plus(off[C]) + "，臥底每人 " + plus(off[S])
                         + "，白板每人 " + plus(off[W])),
              std::string::npos)
        << notes;
    // The second example gives only the three numbers, again civilians, spies, blanks, now with
    // the guess rule on.
    EXPECT_NE(notes.find("就是 " + plus(on[C]) + "、" + plus(on[S]) + "、" + plus(on[W]) + "。"), std::string::npos)
        << notes;
}

TEST(Scores, GiveEverySeatOfTheWinningSideItsPointsOutOrNot)
{
    struct Case {
        const char* what;
        std::vector<int> deal;
        std::vector<int> votes;
        std::vector<int> points;
        bool guess_rule = false;
    };
    // Points are listed by seat. In the first case seat 1 was voted out and still gets its 3. In
    // the two-spy case voting out seat 2 leaves 4 civilians to 1 spy, then 3 to 1, and only 2 to 1
    // is the spies' win, 1 point for both of them. In the last case the spy's exit decides for the
    // blank, whose own exit afterwards costs him nothing.
    const Case cases[] = {
        {"civilians, one voted out", {C, C, C, C, S}, {1, 5}, {3, 3, 3, 3, 0}},
        // The spy out first: the blanks' verdict, worth less once a voted-out blank may guess too.
        {"blanks, without the guess rule", {C, C, C, C, S, W}, {5}, {0, 0, 0, 0, 0, 2}},
        {"blanks, under the guess rule", {C, C, C, C, S, W}, {5}, {0, 0, 0, 0, 0, 1}, true},
        {"spies", {C, C, S}, {1}, {0, 0, 1}},
        {"two spies, one voted out", {C, S, C, C, S, C}, {2, 1, 3}, {0, 1, 0, 0, 1, 0}},
        {"blanks, the blank voted out later", {C, C, C, S, W}, {4, 5}, {0, 0, 0, 0, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryDirectory directory;
        Night night(directory.path());
        // Switched before the round starts, as the rule changes what a win is worth.
        if (c.guess_rule)
            night.ok("press Button_blankGuessRule");
        night.discuss(c.deal);
        for (int seat : c.votes)
            night.vote(seat);
        EXPECT_EQ(night.points(), c.points);
        // A vote after the verdict, as in the last case, must not count the round twice.
        EXPECT_EQ(night.run("state").at("Scores").at("rounds"), 1);
    }
}

TEST(Scores, AddUpOverRoundsAndAReloadAndTakingBackTheDecidingVoteTakesBackItsPoints)
{
    TemporaryDirectory directory;
    {
        Night night(directory.path());
        night.discuss({C, C, S});
        // Two civilians and a spy give a winning civilian 2 points and a winning spy 1, so the
        // table stands at 2, 2, 0 after this round.
        night.vote(3);  // civilians
        night.end();
        night.discuss({C, S, C});
        night.vote(1);  // spies
        EXPECT_EQ(night.points(), (std::vector<int>{2, 3, 0}));
        // Only the point of this round goes, seat 2 falling from 3 to 2. What the first round gave
        // stays.
        night.ok("call undoVote");
        EXPECT_EQ(night.points(), (std::vector<int>{2, 2, 0}));
        EXPECT_FALSE(night.visible("Text_roundPoints"));
        // The same round is now decided the other way: seats 1 and 3 get 2 each, making 4, 2, 2.
        night.vote(2);  // civilians, this time
        // A vote counted after the verdict, taken back, leaves the round's points and its table.
        const std::string table = night.text("Text_roundScores");
        night.vote(1);
        // Takes back the late vote on seat 1 alone. The vote on seat 2 decided the round and still
        // stands, so the points must not move.
        night.ok("call undoVote");
        EXPECT_EQ(night.points(), (std::vector<int>{4, 2, 2}));
        EXPECT_TRUE(night.visible("Text_roundPoints"));
        EXPECT_EQ(night.text("Text_roundScores"), table);
        night.end();
    }
    // The round was ended, so this reload opens on the set-up, where the table shows.
    Night reloaded(directory.path());
    EXPECT_EQ(reloaded.points(), (std::vector<int>{4, 2, 2}));
    EXPECT_TRUE(reloaded.visible("Group_scores"));
    // Seats 2 and 3 are level and stand in seat order. Only the leader's line has the star and the
    // colour.
    EXPECT_EQ(reloaded.text("Text_scores"), "積分（2 局）\n<color=#F8FF81FF>★ 1號　4 分</color>\n2號　2 分\n3號　2 分");
}

TEST(Scores, TheTableRanksMostPointsFirstTiesInSeatOrderAndMarksEveryLeader)
{
    struct Round {
        std::vector<int> deal;
        std::vector<int> votes;
    };
    struct Case {
        const char* what;
        std::vector<Round> rounds;
        const char* table;
    };
    // In the third case the first round gives seats 1 to 3 three points each. In the second,
    // voting out seat 1 leaves two civilians to the spy at seat 3, whose point makes 4; the vote
    // on seat 2 comes after the verdict and changes nothing. Seat 3 leads, and 1 and 2 follow
    // tied.
    const Case cases[] = {
        {"a leader behind seat 1",
         {{{C, S, C}, {1}}},
         "積分（1 局）\n<color=#F8FF81FF>★ 2號　1 分</color>\n1號　0 分\n3號　0 分"},
        {"two leaders, tied",
         {{{C, C, S}, {3}}},
         "積分（1 局）\n<color=#F8FF81FF>★ 1號　2 分</color>\n<color=#F8FF81FF>★ 2號　2 分</color>\n3號　0 分"},
        {"ties below the leader in seat order",
         {{{C, C, C, S}, {4}}, {{C, C, S, C}, {1, 2}}},
         "積分（2 局）\n<color=#F8FF81FF>★ 3號　4 分</color>\n1號　3 分\n2號　3 分\n4號　0 分"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryDirectory directory;
        Night night(directory.path());
        for (const Round& round : c.rounds) {
            night.discuss(round.deal);
            for (const int seat : round.votes)
                night.vote(seat);
            // Ending the round leads back to the set-up, where the next one starts and where the
            // table is read at the end.
            night.end();
        }
        EXPECT_EQ(night.text("Text_scores"), c.table);
    }
}

TEST(Scores, ABlankWhoGuessesTheWordWinsTheBlanksPointsForEachBlankEvenOverThatVotesVerdict)
{
    TemporaryDirectory directory;
    Night night(directory.path());
    auto& events = night.game().scene().events();
    // Voting the blank out leaves one spy against two civilians: the spies' verdict, at the same vote.
    night.discuss({C, C, S, W});
    night.vote(4);
    // Published straight to the listeners, as the guess rule is off and no guess can be typed. The
    // points are therefore those without the rule, 3 for the blank of 2/1/1.
    events.publish(wordmole::BlankGuessWon{4});
    // The spy's point from the verdict at this very vote is gone again: a round has one winner,
    // and the guess overrules the vote.
    EXPECT_EQ(night.points(), (std::vector<int>{0, 0, 0, 3}));
    night.end();
    // No verdict yet: the guess alone wins, for both blanks.
    night.discuss({C, C, C, C, W, S, S, W});
    night.vote(5);
    // With the blank out, four civilians still face two spies, so the votes have decided nothing
    // yet.
    EXPECT_EQ(night.run("state").at("Scores").at("roundWinner"), nullptr);
    events.publish(wordmole::BlankGuessWon{5});
    EXPECT_EQ(night.run("state").at("Scores").at("roundWinner"), W);
    EXPECT_EQ(night.points(), (std::vector<int>{0, 0, 0, 3, 2, 0, 0, 2}));
}

TEST(Scores, TheSetUpShowsThemAndResetNeedsASecondTap)
{
    TemporaryDirectory directory;
    Night night(directory.path());
    EXPECT_FALSE(night.visible("Group_scores"));
    night.discuss({C, C, S});
    night.vote(3);
    night.end();
    EXPECT_TRUE(night.visible("Group_scores"));
    // The first tap leaves the points alone and only brings up the line that asks for the second.
    EXPECT_EQ(night.run("tap Button_resetScores 1000").at("tap"), "armed");
    EXPECT_TRUE(night.visible("Text_resetScoresArmed"));
    EXPECT_EQ(night.points(), (std::vector<int>{2, 2, 0}));
    // Run out: the next tap only arms again.
    night.ok("clock 5000");
    EXPECT_FALSE(night.visible("Text_resetScoresArmed"));
    EXPECT_EQ(night.run("tap Button_resetScores 6000").at("tap"), "armed");
    // Half a second after the tap that armed again, so this one counts as the answer to it.
    EXPECT_EQ(night.run("tap Button_resetScores 6500").at("tap"), "ran");
    EXPECT_EQ(night.points(), std::vector<int>{});
    EXPECT_FALSE(night.visible("Group_scores"));
    // The reset is written out as an empty table, so a reload cannot bring the old points back.
    EXPECT_EQ(read_file(directory.path() / "Scores.json"), "{\"format\":1,\"points\":[],\"rounds\":0}\n");
}

// A hand-edited Scores.json with points no rounds could give reads as an empty table, as a damaged one does.
TEST(Scores, AFileWithPointsOutOfRangeIsAnEmptyTable)
{
    struct Case {
        const char* name;
        Json kept;
        std::vector<int> points;  // what the table holds once read
    };
    // The highest total that can be true after two rounds. The first case puts a seat right on it
    // and is kept; one point more is refused.
    const int most = 2 * wordmole::most_win_points;  // what two rounds can give one seat
    // One bad entry drops the whole file, the points of the other seats included. The last case
    // has nothing wrong but its hundred seats.
    const Case cases[] = {
        {"as kept", {{"format", 1}, {"rounds", 2}, {"points", {0, most, 3}}}, {0, most, 3}},
        {"more than the rounds could give", {{"format", 1}, {"rounds", 2}, {"points", {0, most + 1, 3}}}, {}},
        {"below nothing", {{"format", 1}, {"rounds", 2}, {"points", {-1, 1, 3}}}, {}},
        {"a million points of no round", {{"format", 1}, {"rounds", 0}, {"points", {1000000}}}, {}},
        {"more seats than a round has", {{"format", 1}, {"rounds", 1}, {"points", std::vector<int>(100, 0)}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDirectory directory;
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete when the Night below reads it.
        std::ofstream(directory.path() / wordmole::scores_file_name) << c.kept.dump();
        Night night(directory.path());
        EXPECT_EQ(night.points(), c.points);
        // The rounds are dropped along with the points. The one file that is kept has two.
        EXPECT_EQ(night.run("state").at("Scores").at("rounds"), c.points.empty() ? 0 : 2);
    }
}

TEST(RoundRecap, TellsTheVotesInOrderAndBothWordsOnceWonAndSurvivesAReload)
{
    TemporaryDirectory directory;
    // Seat 3's vote is taken back before seat 2 goes, so the recap must not mention it and seat 2
    // counts as the first out. Unnamed seats stand there as numbers.
    const std::string recap = "第1位出局：2號 阿華（平民）\n第2位出局：5號（臥底）\n平民的詞：蘋果　臥底的詞：香蕉";
    {
        Night night(directory.path());
        night.ok("type InputField_name2 阿華");
        night.discuss({C, C, C, C, S});
        night.vote(3);
        night.ok("call undoVote");
        night.vote(2);
        // One civilian is out and nothing is decided. The words must stay hidden while the round
        // goes on.
        EXPECT_FALSE(night.visible("Text_recap"));
        night.vote(5);
        ASSERT_TRUE(night.visible("Text_recap"));
        EXPECT_EQ(shown(night.text("Text_recap")), recap);
        // Seat 2 is out but on the winning side and has its line. The spy got nothing and has
        // none.
        EXPECT_EQ(shown(night.text("Text_roundPoints")), "本局得分　平民勝利\n1號 +3\n2號 阿華 +3\n3號 +3\n4號 +3");
    }
    // The reload comes back to the decided round: the recap and the points that a take-back undoes.
    Night reloaded(directory.path(), true);
    reloaded.ok("frames 2");
    EXPECT_EQ(shown(reloaded.text("Text_recap")), recap);
    EXPECT_TRUE(reloaded.visible("Text_recap"));
    // The deciding vote was cast before the reload. Taking it back afterwards must still hide the
    // recap and remove exactly the points it gave.
    reloaded.ok("call undoVote");
    EXPECT_FALSE(reloaded.visible("Text_recap"));
    EXPECT_EQ(reloaded.points(), (std::vector<int>{0, 0, 0, 0, 0}));
}

TEST(PlayerNames, TheVoteLinesSayWhoBesideTheGamesOwnAndNothingChangesWithoutNames)
{
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "names typed" : "no names");
        TemporaryDirectory directory;
        // What a line shows, "" while it is hidden.
        const auto line = [](Night& night, const std::string& path) {
            return night.visible(path) ? night.text(path) : std::string();
        };
        // The lines with names are extra ones. Without names they stay hidden, which reads as "",
        // while the game's own lines are the same in both runs.
        const auto when_named = [named](const std::string& text) { return named ? text : std::string(); };
        {
            Night night(directory.path());
            if (named) {
                night.ok("type InputField_name1 美玲");
                night.ok("type InputField_name5 志豪");
            }
            night.ok("press Button_blankGuessRule");
            // Seat 5 is the blank and seat 6 the spy, so two civilians can go and one be taken
            // back without a verdict.
            night.discuss({C, C, C, C, W, S});
            night.vote(1);
            EXPECT_EQ(line(night, "Text_identity"), "<color=#5EBCF0FF>1號玩家是平民</color>");
            EXPECT_EQ(line(night, "Text_identityName"), when_named("<color=#5EBCF0FF>1號 美玲 是平民</color>"));
            // Seat 2 has no name: the game's line alone.
            night.vote(2);
            EXPECT_EQ(line(night, "Text_identityName"), "");
            // The line goes back to the last vote that still stands, seat 1's, name included.
            night.ok("call undoVote");
            EXPECT_EQ(line(night, "Text_identityName"), when_named("<color=#5EBCF0FF>1號 美玲 是平民</color>"));
            // Seat 1 is out already. The refusal takes the place of the reveal, and the reason
            // line alone says who is meant.
            night.vote(1);
            EXPECT_EQ(line(night, "Text_identity"), "他已經掛了");
            EXPECT_EQ(line(night, "Text_voteReason"), when_named("1號 美玲 已經出局了"));
            EXPECT_EQ(line(night, "Text_identityName"), "");
            // A vote that counts must clear the reason left by the refused one.
            night.vote(5);
            EXPECT_EQ(line(night, "Text_voteReason"), "");
            EXPECT_EQ(line(night, "Text_blankGuessAsk"),
                      named ? "5號 志豪 是白板！猜一次平民的詞，猜中就是白板贏"
                            : "5號是白板！猜一次平民的詞，猜中就是白板贏");
            // 香蕉 is the spies' word in discuss, so the guess is wrong and the round goes on, ready
            // to be resumed below.
            night.ok("type InputField_blankGuess 香蕉");
            night.ok("press Button_guessWord");
            EXPECT_EQ(line(night, "Text_blankGuessResult"),
                      named ? "5號 志豪 猜錯了，遊戲繼續" : "5號猜錯了，遊戲繼續");
        }
        // A reload brings the named reveal back with the round.
        Night reloaded(directory.path(), true);
        reloaded.ok("frames 2");
        // Seat 5 was the last one voted out, so its reveal is the one that comes back.
        EXPECT_EQ(line(reloaded, "Text_identity"), "<color=#F8FF81FF>5號玩家是白板</color>");
        EXPECT_EQ(line(reloaded, "Text_identityName"), when_named("<color=#F8FF81FF>5號 志豪 是白板</color>"));
    }
}
}

// A nervous double tap: every action that asks twice takes a second tap only once it is no
// tail of the first and still within the arm time; every action that changes the round on one
// tap takes a repeat only once it is no tail either.
TEST(TapIntent, EveryArmedAndOneTapActionTellsASecondTapFromTheTailOfTheFirst)
{
    using Setup = void (*)(Night&);
    // One button and the way to bring it up. Setups use presses, which carry no time, so the first
    // timed tap is never the tail of one.
    struct Action {
        const char* what;
        const char* button;
        Setup setup;
        bool armed;               // a first tap only arms
        const char* then_hidden;  // why the first tap leaves no button for a second one
    };
    // Each setup leaves enough for two goes where the button stays: two votes for the take-back,
    // five seats so that one vote decides nothing, a finished round so that there are points to
    // reset. The button for the save shows only with a damaged file, which the loop below writes.
    const Action actions[] = {
        {"看答案", "Button_answer",
         [](Night& n) {
             n.discuss({C, C, S});
         },
         true, nullptr},
        {"結束這局", "Button_end",
         [](Night& n) {
             n.discuss({C, C, S});
         },
         true, nullptr},
        {"重新設定", "Button_redeal",
         [](Night& n) {
             n.counts(2, 1, 0);
             n.ok("press Button_start");
             n.ok("frames 2");
             // The deal's first step hides nobody; the second shows player 1's word.
             n.ok("press Button_showHide");
             n.ok("press Button_showHide");
         },
         true, nullptr},
        {"重設存檔", "Button_resetSave", [](Night&) {}, true, nullptr},
        {"重新計分", "Button_resetScores",
         [](Night& n) {
             n.discuss({C, C, S});
             n.vote(3);
             n.end();
         },
         true, nullptr},
        {"投票出局", "Button_confirm",
         [](Night& n) {
             n.discuss({C, C, C, C, S});
             n.ok("type InputField_discuss 1");
         },
         false, nullptr},
        {"收回上一票", "Button_undoVote",
         [](Night& n) {
             n.discuss({C, C, C, C, S});
             n.vote(1);
             n.vote(2);
         },
         false, nullptr},
        {"下一位", "Button_timerNext",
         [](Night& n) {
             n.ok("choose Dropdown_timer 每人 30 秒");
             n.discuss({C, C, C, C, S});
         },
         false, nullptr},
        {"座位", "Button_voteSeat2",
         [](Night& n) {
             n.discuss({C, C, C, C, S});
         },
         false, nullptr},
        {"猜詞", "Button_guessWord",
         [](Night& n) {
             n.ok("press Button_blankGuessRule");
             n.discuss({C, C, C, C, W, S});
             n.vote(5);
             n.ok("type InputField_blankGuess 香蕉");
         },
         false, "the blank guesses once: the guess hides its own button"},
    };
    struct Gap {
        std::int64_t ms;
        const char* armed;    // the second tap's answer on a button that asks twice
        const char* one_tap;  // and on a one-tap action
    };
    // Both sides of each limit. Below 300 ms a tap is the tail of the first, whatever the button.
    // From there to arm_ms, the last millisecond included, it confirms an armed button; one later
    // finds it disarmed and arms it anew. A one-tap action has no upper limit.
    const Gap gaps[] = {
        {80, "ignored", "ignored"},
        {299, "ignored", "ignored"},
        {300, "ran", "ran"},
        {wordmole::arm_ms, "ran", "ran"},
        {wordmole::arm_ms + 1, "armed", "ran"},
    };
    for (const auto& action : actions) {
        for (const auto& gap : gaps) {
            SCOPED_TRACE(std::string(action.what) + " after " + std::to_string(gap.ms) + " ms");
            // Every pair of action and gap gets a directory and a Night of its own, as the first
            // tap may already have changed the round or the files.
            TemporaryDirectory directory;
            // The damaged save must lie there before the Night starts, because it is read at the
            // start.
            if (std::string(action.button) == "Button_resetSave") {
                std::ofstream(directory.path() / "Data.json", std::ios::binary) << "not a record";
            }
            Night night(directory.path());
            action.setup(night);
            const std::string tap = std::string("tap ") + action.button + " ";
            // Should the first tap do something else than expected, the second would measure
            // nothing, so the test stops here.
            ASSERT_EQ(night.run(tap + "10000").at("tap"), action.armed ? "armed" : "ran");
            const char* expected = action.armed ? gap.armed : gap.one_tap;
            const Json second = night.run(tap + std::to_string(10000 + gap.ms));
            // Where the first tap removes the button, the answer is the same for every gap:
            // hidden, and not a second go.
            if (action.then_hidden)
                EXPECT_EQ(second, Json::parse(R"({"error":"hidden"})")) << action.then_hidden;
            else
                EXPECT_EQ(second.value("tap", ""), expected) << second.dump();
        }
    }
}

// A tap that lands just after a tap brought up a new screen was aimed at the old one; a
// screen the driver's press brought up is under no finger.
TEST(TapIntent, ATapSoonAfterATapChangedTheScreenIsNotTaken)
{
    struct Case {
        const char* start;  // how 開始遊戲 is pressed
        std::int64_t ms;    // when 點這裡 is tapped after it
        const char* answer;
    };
    // The limit is the same 300 ms as for a second tap on one button, though here the two taps hit
    // different buttons. The last case shows that a press starts no such wait.
    const Case cases[] = {
        {"tap Button_start 10000", 30, "ignored"},
        {"tap Button_start 10000", 299, "ignored"},
        {"tap Button_start 10000", 300, "ran"},
        {"press Button_start", 30, "ran"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + ", then " + std::to_string(c.ms) + " ms");
        TemporaryDirectory directory;
        Night night(directory.path());
        night.counts(2, 1, 0);
        // A press has no time of its own, so the clock is set first and the tap 30 ms later is
        // measured from the same moment in every case.
        night.ok("clock 10000");
        night.run(c.start);
        night.ok("frames 2");
        // The new screen must be up by now, or an ignored tap would say nothing about it.
        ASSERT_EQ(night.run("state").at("Main.control"), "distribute_OK");
        EXPECT_EQ(night.run("tap Button_showHide " + std::to_string(10000 + c.ms)).at("tap"), c.answer);
        // The answer alone is not enough: an ignored tap must also leave the first player's word
        // covered.
        EXPECT_EQ(night.visible("Text_cipher"), std::string(c.answer) == "ran");
    }
}
