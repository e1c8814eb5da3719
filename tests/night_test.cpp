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
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
using wordmole::testing::TemporaryDirectory;

constexpr int C = wordmole::role_civilian;
constexpr int S = wordmole::role_spy;
constexpr int W = wordmole::role_blank;

std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What a label shows once its colour tags are read: its runs' text, joined.
std::string shown(const std::string& text)
{
    std::string all;
    for (const auto& run : platform::rich_text_runs(text))
        all += run.text;
    return all;
}

// One driver on a directory; a new one on the same directory is a reload.
class Night {
public:
    explicit Night(const std::filesystem::path& directory, bool resume = false)
        : m_driver(std::make_unique<platform::DiskStorage>(directory), platform::RandomSource(3), resume)
    {
        ok("frames 2");
    }
    Json run(const std::string& line) { return Json::parse(m_driver.handle(line)); }
    void ok(const std::string& line) { ASSERT_EQ(run(line), Json::parse(R"({"ok":true})")) << line; }
    Json get(const std::string& path) { return run("get " + path); }
    std::string text(const std::string& path) { return get(path).at("text").get<std::string>(); }
    bool visible(const std::string& path) { return get(path).at("visible").get<bool>(); }
    wordmole::Game& game() { return m_driver.game(); }

    void counts(int people, int spy, int whiteboard)
    {
        ok("type InputField_people " + std::to_string(people));
        ok("type InputField_spy " + std::to_string(spy));
        ok("type InputField_whiteboard " + std::to_string(whiteboard));
        ok("frames 1");
    }
    // A round with this deal, every word seen and hidden, on the discussion screen.
    void discuss(const std::vector<int>& deal)
    {
        const auto count = [&](int code) { return static_cast<int>(std::count(deal.begin(), deal.end(), code)); };
        counts(count(C), count(S), count(W));
        ok("type InputField_customPeople 蘋果");
        ok("type InputField_customSpy 香蕉");
        ok("press Button_start");
        game().round().order = deal;
        ok("frames 2");
        while (run("state").at("Main.control") == "distribute_OK")
            ok("press Button_showHide"), ok("frames 2");
        ASSERT_EQ(run("state").at("Main.control"), "discuss_OK") << "the counts of the deal make no round";
    }
    void vote(int seat)
    {
        ok("type InputField_discuss " + std::to_string(seat));
        ok("press Button_confirm");
    }
    void end()
    {
        ok("press Button_end");
        ok("frames 2");
    }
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
    const Case cases[] = {
        {3, 1, 1, 5, ""},
        {4, 1, 0, 5, ""},
        {15, 3, 2, 20, ""},
        {16, 3, 2, 20, "21號以後的玩家用號碼"},
        {0, 0, 0, 0, "先填好人數，每個座位就有一格"},
    };
    TemporaryDirectory directory;
    Night night(directory.path());
    night.ok("press Button_names");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.people << '/' << c.spy << '/' << c.whiteboard);
        night.counts(c.people, c.spy, c.whiteboard);
        int fields = 0;
        for (int seat = 1; seat <= wordmole::named_seats; ++seat)
            fields += night.visible("Group_name" + std::to_string(seat)) ? 1 : 0;
        EXPECT_EQ(fields, c.fields);
        const bool more = night.visible("Text_namesMore");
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
        save = read_file(directory.path() / "Data.json");
        night.counts(3, 1, 0);
        night.ok("type InputField_name1 小明");
        night.ok("type InputField_name3 阿華");
        night.ok("frames 1");
    }
    EXPECT_EQ(read_file(directory.path() / "Data.json"), save);
    Night reloaded(directory.path());
    EXPECT_EQ(reloaded.text("InputField_name1"), "小明");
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
    EXPECT_EQ(night.text("Text_seatName"), "請把手機交給 小明");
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
    night.ok("type InputField_name2 \"\"");
    night.discuss({C, C, C, S});
    const int first = night.run("state").at("Party").at("firstSpeaker").get<int>();
    const std::string named = first == 2 ? "2號" : std::to_string(first) + "號 名" + std::to_string(first);
    EXPECT_EQ(night.text("Text_firstSpeaker"), "由 " + named + " 先描述");
    night.vote(4);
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
    const auto red = std::find_if(runs.begin(), runs.end(), [](const auto& run) { return run.text.find("紅") != std::string::npos; });
    ASSERT_NE(red, runs.end());
    EXPECT_TRUE(red->color.has_value());
    // The word joiner after "<" is invisible: what shows is what was typed.
    std::string seen = red->text;
    for (std::size_t at; (at = seen.find("\u2060")) != std::string::npos;)
        seen.erase(at, 3);
    EXPECT_EQ(seen, "1號 </color>紅 +1");
}

// A typed word colours itself and nothing more, on every line that shows it: one hidden by its
// colour, one that closes the line's colour to fake the rest of it.
TEST(TypedWords, ReachNoFurtherThanThemselvesOnEveryLine)
{
    using platform::Color;
    using platform::TextRun;
    const Color blue{0x5E / 255.0f, 0xBC / 255.0f, 0xF0 / 255.0f, 1};
    const Color red{1, 0x6F / 255.0f, 0x6F / 255.0f, 1};
    const std::string hidden = "<color=#00000000>蘋果</color>";
    const std::string faking = "香蕉</color>   平民：<color=#5EBCF0FF>假";
    const std::string shown_closing = "香蕉<\u2060/color>   平民：";
    TemporaryDirectory directory;
    Night night(directory.path());
    night.counts(2, 1, 0);
    night.ok("type InputField_customPeople " + hidden);
    night.ok("type InputField_customSpy " + faking);
    night.ok("press Button_start");
    night.game().round().order = {C, S, C};
    night.ok("frames 2");
    std::vector<std::vector<TextRun>> words;
    while (night.run("state").at("Main.control") == "distribute_OK") {
        night.ok("press Button_showHide");
        if (night.visible("Text_cipher"))
            words.push_back(platform::rich_text_runs(night.text("Text_cipher")));
        night.ok("frames 2");
    }
    const std::vector<TextRun> civilian_word = {{"蘋果", std::nullopt}};
    const std::vector<TextRun> spy_word = {{shown_closing, std::nullopt}, {"假", blue}};
    EXPECT_EQ(words, (std::vector<std::vector<TextRun>>{civilian_word, spy_word, civilian_word}));

    const std::vector<TextRun> answer
        = {{"平民：", std::nullopt}, {"蘋果", blue}, {"   臥底：", std::nullopt}, {shown_closing, red}, {"假", blue}};
    EXPECT_EQ(platform::rich_text_runs(night.text("Text_answer")), answer);

    night.vote(2);
    const auto recap = platform::rich_text_runs(night.text("Text_recap"));
    ASSERT_GE(recap.size(), 5u);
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
    EXPECT_EQ(night.get("Button_voteSeat2/0").at("text"), "2號 阿華");
    EXPECT_FALSE(night.visible("Button_voteSeat5"));
    night.ok("press Button_voteSeat2");
    EXPECT_EQ(night.text("InputField_discuss"), "2");
    night.ok("press Button_confirm");
    EXPECT_FALSE(night.visible("Button_voteSeat2"));
    EXPECT_TRUE(night.visible("Button_voteSeat1"));
    night.ok("call undoVote");
    EXPECT_TRUE(night.visible("Button_voteSeat2"));
}

TEST(Scores, GiveEverySeatOfTheWinningSideItsPointsOutOrNot)
{
    struct Case {
        const char* what;
        std::vector<int> deal;
        std::vector<int> votes;
        std::vector<int> points;
    };
    const Case cases[] = {
        {"civilians, one voted out", {C, C, C, C, S}, {1, 5}, {1, 1, 1, 1, 0}},
        {"spies", {C, C, S}, {1}, {0, 0, 3}},
        {"two spies, one voted out", {C, S, C, C, S, C}, {2, 1, 3}, {0, 3, 0, 0, 3, 0}},
        {"blanks, the blank voted out later", {C, C, C, S, W}, {4, 5}, {0, 0, 0, 0, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryDirectory directory;
        Night night(directory.path());
        night.discuss(c.deal);
        for (int seat : c.votes)
            night.vote(seat);
        EXPECT_EQ(night.points(), c.points);
        EXPECT_EQ(night.run("state").at("Scores").at("rounds"), 1);
    }
}

TEST(Scores, AddUpOverRoundsAndAReloadAndTakingBackTheDecidingVoteTakesBackItsPoints)
{
    TemporaryDirectory directory;
    {
        Night night(directory.path());
        night.discuss({C, C, S});
        night.vote(3);  // civilians
        night.end();
        night.discuss({C, S, C});
        night.vote(1);  // spies
        EXPECT_EQ(night.points(), (std::vector<int>{1, 4, 0}));
        night.ok("call undoVote");
        EXPECT_EQ(night.points(), (std::vector<int>{1, 1, 0}));
        EXPECT_FALSE(night.visible("Text_roundPoints"));
        night.vote(2);  // civilians, this time
        night.end();
    }
    Night reloaded(directory.path());
    EXPECT_EQ(reloaded.points(), (std::vector<int>{2, 1, 1}));
    EXPECT_TRUE(reloaded.visible("Group_scores"));
    EXPECT_EQ(reloaded.text("Text_scores"), "積分（2 局）\n1號　2 分\n2號　1 分\n3號　1 分");
}

TEST(Scores, ABlankWhoGuessesTheWordWinsFiveForEachBlankEvenOverThatVotesVerdict)
{
    TemporaryDirectory directory;
    Night night(directory.path());
    auto& events = night.game().scene().events();
    // Voting the blank out leaves one spy against two civilians: the spies' verdict, at the same vote.
    night.discuss({C, C, S, W});
    night.vote(4);
    events.publish(wordmole::BlankGuessWon{4});
    EXPECT_EQ(night.points(), (std::vector<int>{0, 0, 0, 5}));
    night.end();
    // No verdict yet: the guess alone wins, for both blanks.
    night.discuss({C, C, C, C, W, S, S, W});
    night.vote(5);
    EXPECT_EQ(night.run("state").at("Scores").at("roundWinner"), nullptr);
    events.publish(wordmole::BlankGuessWon{5});
    EXPECT_EQ(night.run("state").at("Scores").at("roundWinner"), W);
    EXPECT_EQ(night.points(), (std::vector<int>{0, 0, 0, 5, 5, 0, 0, 5}));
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
    EXPECT_EQ(night.run("tap Button_resetScores 1000").at("tap"), "armed");
    EXPECT_TRUE(night.visible("Text_resetScoresArmed"));
    EXPECT_EQ(night.points(), (std::vector<int>{1, 1, 0}));
    // Run out: the next tap only arms again.
    night.ok("clock 5000");
    EXPECT_FALSE(night.visible("Text_resetScoresArmed"));
    EXPECT_EQ(night.run("tap Button_resetScores 6000").at("tap"), "armed");
    EXPECT_EQ(night.run("tap Button_resetScores 6500").at("tap"), "ran");
    EXPECT_EQ(night.points(), std::vector<int>{});
    EXPECT_FALSE(night.visible("Group_scores"));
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
    const Case cases[] = {
        {"as kept", {{"format", 1}, {"rounds", 2}, {"points", {0, 10, 3}}}, {0, 10, 3}},
        {"more than the rounds could give", {{"format", 1}, {"rounds", 2}, {"points", {0, 11, 3}}}, {}},
        {"below nothing", {{"format", 1}, {"rounds", 2}, {"points", {-1, 1, 3}}}, {}},
        {"a million points of no round", {{"format", 1}, {"rounds", 0}, {"points", {1000000}}}, {}},
        {"more seats than a round has", {{"format", 1}, {"rounds", 1}, {"points", std::vector<int>(100, 0)}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDirectory directory;
        std::ofstream(directory.path() / wordmole::scores_file_name) << c.kept.dump();
        Night night(directory.path());
        EXPECT_EQ(night.points(), c.points);
        EXPECT_EQ(night.run("state").at("Scores").at("rounds"), c.points.empty() ? 0 : 2);
    }
}

TEST(RoundRecap, TellsTheVotesInOrderAndBothWordsOnceWonAndSurvivesAReload)
{
    TemporaryDirectory directory;
    const std::string recap = "第1票 2號 阿華 平民\n第2票 5號 臥底\n平民的詞：蘋果　臥底的詞：香蕉";
    {
        Night night(directory.path());
        night.ok("type InputField_name2 阿華");
        night.discuss({C, C, C, C, S});
        night.vote(3);
        night.ok("call undoVote");
        night.vote(2);
        EXPECT_FALSE(night.visible("Text_recap"));
        night.vote(5);
        ASSERT_TRUE(night.visible("Text_recap"));
        EXPECT_EQ(shown(night.text("Text_recap")), recap);
        EXPECT_EQ(shown(night.text("Text_roundPoints")), "本局得分　平民勝利\n1號 +1\n2號 阿華 +1\n3號 +1\n4號 +1");
    }
    // The reload comes back to the decided round: the recap and the points that a take-back undoes.
    Night reloaded(directory.path(), true);
    reloaded.ok("frames 2");
    EXPECT_EQ(shown(reloaded.text("Text_recap")), recap);
    EXPECT_TRUE(reloaded.visible("Text_recap"));
    reloaded.ok("call undoVote");
    EXPECT_FALSE(reloaded.visible("Text_recap"));
    EXPECT_EQ(reloaded.points(), (std::vector<int>{0, 0, 0, 0, 0}));
}

}
