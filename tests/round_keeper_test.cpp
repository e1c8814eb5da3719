// A round kept beside the save file and resumed by a new driver on the same
// directory, as after a reload or a killed process.
#include "driver.hpp"
#include "party/round_keeper.hpp"
#include "party/scores.hpp"
#include "platform/storage.hpp"
#include "round/temporality.hpp"
#include "support/test_game.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using wordmole::testing::read_file;
using wordmole::testing::write_file;

using Json = nlohmann::json;
using wordmole::testing::TemporaryDirectory;

// One driver on the directory; a new one on the same directory is the restart.
class Table {
public:
    // A resuming table is usually given another seed than the one that dealt, so a round that was
    // dealt again instead of read back would be likely to show different words and seats.
    explicit Table(const std::filesystem::path& directory, bool resume = false, std::uint64_t seed = 5)
        : m_driver(std::make_unique<platform::DiskStorage>(directory), platform::RandomSource(seed), resume)
    {}
    Json run(const std::string& line) { return Json::parse(m_driver.handle(line)); }
    // A failed ASSERT returns from this function alone; the calling test goes on with its next
    // line. The command is printed with the failure to tell which one it was.
    void ok(const std::string& line) { ASSERT_EQ(run(line), Json::parse(R"({"ok":true})")) << line; }
    Json state() { return run("state"); }
    Json get(const std::string& path) { return run("get " + path); }
    std::vector<std::string> log() { return run("log").at("log").get<std::vector<std::string>>(); }

    // Civilians, spies, blanks; from the built-in list 1.
    void deal(int people, int spy, int whiteboard)
    {
        // The frames come in pairs around the start: the first two let the set-up screen appear
        // before its fields are filled, the last two lay out the distribution.
        ok("frames 2");
        ok("type InputField_people " + std::to_string(people));
        ok("type InputField_spy " + std::to_string(spy));
        ok("type InputField_whiteboard " + std::to_string(whiteboard));
        ok("press Button_start");
        ok("frames 2");
    }
    // Every seat sees and hides his word; the discussion is laid out.
    void whole_deal()
    {
        // The two frames after each press matter at the last one: the hide merely requests
        // "discuss", and the frames turn that into "discuss_OK", which also ends the loop.
        while (state().at("Main.control") == "distribute_OK")
            ok("press Button_showHide"), ok("frames 2");
    }

private:
    wordmole::Driver m_driver;
};

// What a player sees of the screen: every element a round shows, by get.
const char* const round_elements[] = {
    "Text_playerNumber", "Text_remind",   "Text_cipher",       "Button_showHide",    "Text_discuss",
    "Text_survival",     "Text_identity", "Text_answer",       "InputField_discuss", "Button_confirm",
    "Button_answer",     "Button_end",    "Text_firstSpeaker", "Button_undoVote",    "Object_ready",
};

Json screen_of(Table& table)
{
    // Keyed by element name, so two screens compare with a single == and a difference names its
    // element.
    Json seen;
    for (const char* name : round_elements) {
        Json element = table.get(name);
        element.erase("color");  // the blink moves on
        seen[name] = element;
    }
    return seen;
}

// The state as a restart can keep it: the blink's timer starts again.
Json kept_state(Json state)
{
    state.erase("Effect.int_time");
    return state;
}

std::string role_word(const Json& state, int player)
{
    // Players are numbered from 1 and order is indexed from 0. The value is the seat's role: 0 a
    // civilian, 1 a spy, and what remains is the blank, who gets a fixed text and no word of the
    // pair.
    const int role = state.at("Temporality").at("order").at(player - 1).get<int>();
    if (role == 0)
        return state.at("Temporality").at("cipher_people");
    if (role == 1)
        return state.at("Temporality").at("cipher_spy");
    return "白板加油";
}

// Each count of presses is a process stopped at that moment: the first table is destroyed at the
// end of its scope, and a second one with another seed opens the same directory. The state must
// match the one before, except that a word on screen is hidden again.
TEST(RoundKeeper, EveryMomentOfTheDealResumesAtRestWithTheSameSeatsAndNoWordShown)
{
    // Five seats, each moment of the deal: before a reveal and while a word is up.
    for (int taps = 0; taps < 10; ++taps) {
        SCOPED_TRACE("after " + std::to_string(taps) + " taps");
        TemporaryDirectory directory;
        Json before;
        Json seen;
        {
            Table table(directory.path());
            table.deal(3, 1, 1);
            for (int tap = 0; tap < taps; ++tap)
                table.ok("press Button_showHide");
            // Read before the scope ends, as nothing can be asked of the first driver once it is
            // gone.
            before = table.state();
            seen = screen_of(table);
        }
        Table resumed(directory.path(), true, 99);
        resumed.ok("frames 2");
        const Json after = resumed.state();
        // A dropped round leaves a log line, so an empty log means the file was accepted.
        EXPECT_TRUE(resumed.log().empty());

        // The same round, with the word that was up hidden again.
        const int step = before.at("Button.step").get<int>();
        Json expected = kept_state(before);
        // The counter moves by 2 a press, and a remainder of 1 means a word is up, which is taken
        // back one press: 5 becomes 3 and 9 becomes 7. Step 1 is the hide step of nobody, with
        // nothing to go back to, so max lifts it to 3. Steps such as 7 already wait for a reveal
        // and stay.
        expected["Button.step"] = step % 4 == 1 ? std::max(3, step - 2) : step;
        EXPECT_EQ(kept_state(after), expected);
        const Json cipher = resumed.get("Text_cipher");
        EXPECT_FALSE(cipher.at("visible"));
        // Being invisible is not enough: the hidden label's text must not contain either word.
        // Both are searched for, whichever seat is next.
        for (const char* word : {"cipher_people", "cipher_spy"})
            EXPECT_EQ(cipher.at("text").get<std::string>().find(after["Temporality"][word].get<std::string>()),
                      std::string::npos);
        EXPECT_EQ(resumed.get("Text_remind").at("text"), "點擊顯示暗號");
        // Stepping back from a shown word stays with the same player, so the label matches the one
        // before the restart.
        EXPECT_EQ(resumed.get("Text_playerNumber").at("text"), seen.at("Text_playerNumber").at("text"));

        // The next tap shows the next seat's own word of the kept round.
        const int player = (expected["Button.step"].get<int>() + 1) / 4;
        resumed.ok("press Button_showHide");
        // The expected word comes from the resumed state, which was compared above with the state
        // before the restart, so this ties the label to the kept deal.
        EXPECT_EQ(resumed.get("Text_cipher").at("text"), role_word(after, player));
        EXPECT_TRUE(resumed.get("Text_cipher").at("visible"));
    }
}

TEST(RoundKeeper, AResumedDealStillKnowsWhetherAWordWasSeen)
{
    // 重新設定 leaves at once only while nobody has seen a word, a restart between included.
    const struct {
        int taps;
        const char* redeal;
    } cases[] = {{0, "ran"}, {1, "armed"}, {2, "armed"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.taps) + " taps before the restart");
        TemporaryDirectory directory;
        {
            Table table(directory.path());
            table.deal(3, 1, 0);
            // Sent as tap, not press: the row with a single one expects a word to have been seen
            // already, whereas one press merely passes the hide step of nobody.
            for (int tap = 0; tap < c.taps; ++tap)
                table.run("tap Button_showHide " + std::to_string(1000 * (tap + 1)));
        }
        Table resumed(directory.path(), true);
        resumed.ok("frames 2");
        // The first tap on this button in the new process, so the answer rests on what was kept
        // about the deal and not on an earlier arming.
        EXPECT_EQ(resumed.run("tap Button_redeal 9000").at("tap"), c.redeal);
    }
}

// The round is stopped in the gap where the discussion is requested but not yet on screen; the
// resumed driver has to finish that step by itself.
TEST(RoundKeeper, ADiscussionNotYetLaidOutResumesWithItsEntryAndConfirm)
{
    // Killed between the last hide and the discussion's layout.
    TemporaryDirectory directory;
    {
        Table table(directory.path());
        table.deal(2, 1, 0);
        // Three seats need 2 * 3 + 1 = 7 presses in a first round. No frames follow the last one,
        // so control stays at the bare "discuss"; running a frame here would remove the moment
        // being tested.
        for (int tap = 0; tap < 7; ++tap)
            table.ok("press Button_showHide");
        ASSERT_EQ(table.state().at("Main.control"), "discuss");
    }
    Table resumed(directory.path(), true);
    resumed.ok("frames 2");
    EXPECT_EQ(resumed.state().at("Main.control"), "discuss_OK");
    // 1 + 7 * 2 = 15, the counter just past the last seat, unchanged by laying out the discussion.
    EXPECT_EQ(resumed.state().at("Button.step"), 15);
    for (const char* shown : {"InputField_discuss", "Button_confirm", "Button_answer", "Button_end"})
        EXPECT_TRUE(resumed.get(shown).at("visible")) << shown;
    for (const char* hidden : {"Text_identity", "Text_answer", "Text_cipher"})
        EXPECT_FALSE(resumed.get(hidden).at("visible")) << hidden;
}

// Plays a discussion to a verdict with as much on screen as it can hold, restarts, and compares
// both state and screen with those before. The expected values are the old ones with what a
// restart forgets edited out, so any other difference fails.
TEST(RoundKeeper, TheDiscussionResumesExactlyWithItsVerdictVotesAndFirstSpeaker)
{
    // The answer shown, or armed by a first tap (which the restart forgets).
    for (const char* answer : {"press Button_answer", "tap Button_answer 1000"}) {
        SCOPED_TRACE(answer);
        TemporaryDirectory directory;
        Json before;
        Json seen;
        Json before_last_vote;
        {
            Table table(directory.path());
            table.deal(4, 1, 1);
            table.whole_deal();
            const Json order = table.state().at("Temporality").at("order");
            int spy = 0;
            int civilian = 0;
            // The draw decides who sits where, so the seats to vote for are looked up: the spy's
            // seat and the first civilian's, both numbered from 1 as the entry field wants them.
            for (int seat = 0; seat < 6; ++seat) {
                if (order.at(seat) == 1)
                    spy = seat + 1;
                else if (order.at(seat) == 0 && civilian == 0)
                    civilian = seat + 1;
            }
            table.ok("type InputField_discuss " + std::to_string(civilian));
            table.ok("press Button_confirm");
            // The state with one vote counted. The undo after the restart must return exactly
            // here, which means taking back the spy's vote.
            before_last_vote = table.state();
            // The blank is still in and a spy is out: a verdict.
            table.ok("type InputField_discuss " + std::to_string(spy));
            table.ok("press Button_confirm");
            // No seat has the number 40, so this vote changes the answer line but adds nothing to
            // take back: the count below is 2 after three confirms.
            table.ok("type InputField_discuss 40");
            table.ok("press Button_confirm");
            table.run(answer);
            // Typed and left unconfirmed, so that the entry field holds something the restart is
            // expected to lose.
            table.ok("type InputField_discuss 3");
            before = table.state();
            seen = screen_of(table);
            EXPECT_EQ(before.at("Temporality").at("stopGame"), true);
            EXPECT_EQ(before.at("Party").at("votesToTakeBack"), 2);
            EXPECT_EQ(seen.at("Text_identity").at("text"), "沒有這個人");
            // The press shows the answer at once while the tap merely arms it; either way the
            // loop's command must have had an effect, or the comparison would prove less than it
            // seems to.
            EXPECT_TRUE(seen.at("Text_answer").at("visible") || before.at("Party").at("answerArmed"));
        }
        // A seed whose own draw would name another first speaker.
        Table resumed(directory.path(), true, 7);
        resumed.ok("frames 2");
        Json expected = kept_state(before);
        // An armed question does not survive the restart. For the press this changes nothing; for
        // the tap it is the one expected difference in the state.
        expected["Party"]["answerArmed"] = false;
        EXPECT_EQ(kept_state(resumed.state()), expected);
        Json expected_screen = seen;
        expected_screen["InputField_discuss"]["text"] = "";  // a number typed and not confirmed is not kept
        expected_screen["Text_cipher"]["text"] = "";         // the hidden label's last word is never put back
        EXPECT_EQ(screen_of(resumed), expected_screen);
        EXPECT_TRUE(resumed.log().empty());

        // The votes taken back after the restart are the ones counted before it.
        resumed.ok("call undoVote");
        const Json undone = resumed.state();
        // The whole round state is compared, so the verdict reached by the spy's vote must be
        // undone along with the counts.
        EXPECT_EQ(undone.at("Temporality"), before_last_vote.at("Temporality"));
        EXPECT_EQ(undone.at("Party").at("votesToTakeBack"), 1);
    }
}

// Builds three valid kept rounds, derives one damaged file from them for each case, and starts
// drivers on it. Each time the round must be dropped with a single log line, the save left as it
// was, and the following start quiet.
TEST(RoundKeeper, ARoundFileThatCannotBeReadOrIsAnotherBuildsIsDroppedWithALogLine)
{
    // A real kept round, made into each damaged or foreign one.
    std::string good;
    {
        TemporaryDirectory directory;
        Table table(directory.path());
        table.deal(2, 1, 0);
        // Read while the table is still running: the round is on disk as soon as it has been
        // dealt, not written at shutdown.
        good = read_file(directory.path() / wordmole::round_file_name);
    }
    // And one in the discussion with a civilian voted out: each part holds a piece.
    std::string voted;
    {
        TemporaryDirectory directory;
        Table table(directory.path());
        table.deal(4, 1, 1);
        table.whole_deal();
        const auto order = table.state().at("Temporality").at("order").get<std::vector<int>>();
        // The distance from begin is an index from 0; the vote below adds 1 to make it a player
        // number.
        const auto civilian = std::find(order.begin(), order.end(), wordmole::role_civilian) - order.begin();
        table.ok("type InputField_discuss " + std::to_string(civilian + 1));
        table.ok("press Button_confirm");
        voted = read_file(directory.path() / wordmole::round_file_name);
    }
    // And one the civilians won: the scores hold the round's award.
    std::string won;
    {
        TemporaryDirectory directory;
        Table table(directory.path());
        table.deal(2, 1, 0);
        table.whole_deal();
        const auto order = table.state().at("Temporality").at("order").get<std::vector<int>>();
        const auto spy = std::find(order.begin(), order.end(), wordmole::role_spy) - order.begin();
        table.ok("type InputField_discuss " + std::to_string(spy + 1));
        table.ok("press Button_confirm");
        won = read_file(directory.path() / wordmole::round_file_name);
    }
    // Works on a parsed copy, so the three source texts stay intact and each case differs from a
    // valid round by its own change alone.
    const auto changed_from = [](const std::string& text, const std::function<void(Json&)>& change) {
        Json kept = Json::parse(text);
        change(kept);
        return kept.dump();
    };
    const auto changed = [&](const std::function<void(Json&)>& change) { return changed_from(good, change); };
    // A value of the voted round out of what that round could hold, by its path in the file.
    const auto out_of_round = [&](const char* path, const Json& value) {
        // The path may go through arrays as well as objects: "/parts/recap/0/0" is the first value
        // of the first recap vote.
        return changed_from(voted, [&](Json& k) { k[Json::json_pointer(path)] = value; });
    };
    // A genuine vote, copied seven times below for a round of six seats. Each copy has the right
    // shape, so their number is what the case is about.
    const Json a_vote = Json::parse(voted).at("parts").at("votesToTakeBack").at(0);
    // The line is a prefix: reading errors go on after the opening bracket with details that
    // differ from case to case, while a round of another build has a fixed text.
    const struct {
        const char* name;
        std::string text;
        const char* line;
    } cases[] = {
        {"cut short", good.substr(0, good.size() / 2), "kept round dropped: cannot be read ("},
        {"not JSON", "\x01\xff garbage", "kept round dropped: cannot be read ("},
        {"not an object", "[1,2,3]", "kept round dropped: cannot be read ("},
        {"another build", changed([](Json& k) { k["build"] = "0123456789abcdef"; }),
         "kept round dropped: kept by another build"},
        {"another format", changed([](Json& k) { k["format"] = 0; }), "kept round dropped: kept by another build"},
        {"seats and count differ", changed([](Json& k) { k["round"]["int_total"] = 4; }),
         "kept round dropped: cannot be read ("},
        {"a seat without a role", changed([](Json& k) { k["round"]["order"][0] = 7; }),
         "kept round dropped: cannot be read ("},
        {"a field of the wrong kind", changed([](Json& k) { k["step"] = "five"; }),
         "kept round dropped: cannot be read ("},
        {"a counter past the deal", changed([](Json& k) { k["step"] = 99; }), "kept round dropped: cannot be read ("},
        {"a part's piece missing", changed([](Json& k) { k.erase("parts"); }), "kept round dropped: cannot be read ("},
        // Values of the round it could not hold.
        {"a million survivors", out_of_round("/round/int_survival_people", 1000000),
         "kept round dropped: cannot be read ("},
        {"survivors the seats do not have", out_of_round("/round/int_survival_total", 6),
         "kept round dropped: cannot be read ("},
        {"counts that make no round", out_of_round("/round/int_whiteboard", 2), "kept round dropped: cannot be read ("},
        {"a discussion's counter far past the deal", out_of_round("/step", 1000000),
         "kept round dropped: cannot be read ("},
        {"the first speaker at seat 99", out_of_round("/parts/firstSpeaker/player", 99),
         "kept round dropped: cannot be read ("},
        {"a hundred thousand recap votes",
         out_of_round("/parts/recap", Json(std::vector<Json>(100000, Json::array({1, 0})))),
         "kept round dropped: cannot be read ("},
        {"a recap vote of a seat still in", out_of_round("/parts/recap/0/0", 7),
         "kept round dropped: cannot be read ("},
        {"a timer far below nothing", out_of_round("/parts/timer/leftMs", -1000000000000LL),
         "kept round dropped: cannot be read ("},
        {"a timer above its full time", out_of_round("/parts/timer/leftMs", 1), "kept round dropped: cannot be read ("},
        {"a vote to take back of the wrong shape", out_of_round("/parts/votesToTakeBack/0", Json::object({{"x", 1}})),
         "kept round dropped: cannot be read ("},
        {"a vote bringing back survivors the seats do not have",
         out_of_round("/parts/votesToTakeBack/0/round/int_survival_total", 9), "kept round dropped: cannot be read ("},
        {"a vote bringing back another word", out_of_round("/parts/votesToTakeBack/0/round/cipher_spy", "別的詞"),
         "kept round dropped: cannot be read ("},
        {"a vote bringing back another deal", out_of_round("/parts/votesToTakeBack/0/round/int_spy", 2),
         "kept round dropped: cannot be read ("},
        {"more votes to take back than seats",
         out_of_round("/parts/votesToTakeBack", Json(std::vector<Json>(7, a_vote))),
         "kept round dropped: cannot be read ("},
        {"more blank's votes than seats", out_of_round("/parts/blankGuess/votes", 100000),
         "kept round dropped: cannot be read ("},
        {"a deal of the scores another length", out_of_round("/parts/scores/dealt", Json::array({0, 0, 1})),
         "kept round dropped: cannot be read ("},
        {"more scored votes than seats", out_of_round("/parts/scores/votes", 100000),
         "kept round dropped: cannot be read ("},
        {"a word seen that is no yes or no", out_of_round("/parts/wordSeen", "yes"),
         "kept round dropped: cannot be read ("},
        // The award of the won round: one win's points for every seat of the winning side, none for the others.
        {"a win's points for a seat of the side that lost",
         changed_from(won,
                      [](Json& k) {
                          Json& points = k["parts"]["scores"]["award"]["points"];
                          for (auto& seat : points)
                              seat = points.at(0).get<int>() + points.at(1).get<int>() + points.at(2).get<int>();
                      }),
         "kept round dropped: cannot be read ("},
        {"more than a win gives",
         changed_from(won,
                      [](Json& k) {
                          // Seats with 0 keep 0, so who won stays right and just the amount is
                          // wrong, by 1 above the most a win can give.
                          for (auto& seat : k["parts"]["scores"]["award"]["points"])
                              seat = seat.get<int>() == 0 ? 0 : wordmole::most_win_points + 1;
                      }),
         "kept round dropped: cannot be read ("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDirectory directory;
        {
            // A first start and stop puts the save file in place, so that the copy taken next is a
            // fair base for the comparison at the end.
            Table first(directory.path());
        }
        const std::string save = read_file(directory.path() / "Data.json");
        write_file(directory.path() / wordmole::round_file_name, c.text);

        // Without --resume the file is neither read nor touched.
        {
            Table plain(directory.path());
            EXPECT_TRUE(plain.log().empty());
            EXPECT_EQ(read_file(directory.path() / wordmole::round_file_name), c.text);
        }
        Table resumed(directory.path(), true);
        const std::vector<std::string> log = resumed.log();
        // ASSERT, because the next line indexes log[0] and must not run on an empty log.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_TRUE(log[0].starts_with(c.line)) << log[0];
        resumed.ok("frames 2");
        EXPECT_EQ(resumed.state().at("Main.control"), "ready_OK");
        // The file reads back empty after the drop, which is what keeps the next start from
        // reporting it a second time.
        EXPECT_EQ(read_file(directory.path() / wordmole::round_file_name), "");
        // The save is compared byte for byte: a bad round file must cost the round and nothing
        // else.
        EXPECT_EQ(read_file(directory.path() / "Data.json"), save);
        // Dropped once: the next start has nothing to say.
        Table again(directory.path(), true);
        EXPECT_TRUE(again.log().empty());
    }
}

TEST(RoundKeeper, EndAndANewRoundClearTheKeptRound)
{
    TemporaryDirectory directory;
    // Reads the file on every call, so each use sees what the driver has written up to that
    // moment.
    const auto kept = [&] { return read_file(directory.path() / wordmole::round_file_name); };
    std::string first_round;
    {
        Table table(directory.path());
        table.deal(2, 1, 0);
        table.whole_deal();
        first_round = kept();
        // Guards the check after the end: an empty file there means something only if a round was
        // kept before.
        ASSERT_FALSE(first_round.empty());
        table.ok("press Button_end");
        // No frame runs between the press and this read, so ending the round clears the file
        // within the command itself.
        EXPECT_EQ(kept(), "");
    }
    {
        Table resumed(directory.path(), true);
        resumed.ok("frames 2");
        // Started with resume on, yet it comes up on the set-up screen, since an ended round
        // leaves nothing to take up.
        EXPECT_EQ(resumed.state().at("Main.control"), "ready_OK");
        // A new round replaces whatever was kept.
        resumed.deal(3, 1, 0);
        const Json now = Json::parse(kept());
        // Three civilians and one spy make 4; the round ended before had 3 seats, so a leftover
        // could not pass for this one.
        EXPECT_EQ(now.at("round").at("int_total"), 4);
        EXPECT_EQ(now.at("step"), 1);  // a new start's first round, as Button starts it
        EXPECT_EQ(now.at("round").at("cipher_people"), resumed.state().at("Temporality").at("cipher_people"));
    }
}

TEST(RoundKeeper, KeepingTheRoundWritesNoSaveByteAndNoLogLine)
{
    // The same seeded round with the keeper and without: Data.json and the log agree.
    const auto play = [](bool keep, std::string& save, std::vector<std::string>& lines) {
        TemporaryDirectory directory;
        platform::DiskStorage storage(directory.path());
        platform::DebugLog log([&](std::string_view line) { lines.emplace_back(line); });
        // Both runs use the same seed and the same inputs, so every draw agrees and a difference
        // in the save or the log can come only from the keeper.
        platform::RandomSource random(11);
        wordmole::Game game(log, storage, random);
        game.start();
        if (keep)
            game.keep_round(false);
        for (int i = 0; i < 2; ++i)
            game.frame();
        game.scene().find("InputField_people")->set_text("3");
        game.scene().find("InputField_spy")->set_text("1");
        game.call("Startgame");
        // Four seats give 2 * 4 + 1 = 9. The frame before each call lets what the previous one
        // requested take effect.
        for (int tap = 0; tap < 9; ++tap) {  // 2N + 1 taps in the first round
            game.frame();
            game.call("showHide");
        }
        game.frame();
        game.frame();
        // Votes for two seats and for the number 9, which none of the four seats has; the undo and
        // the end follow, so the keeper is also exercised on the way back and out.
        for (const char* vote : {"1", "2", "9"}) {
            game.scene().find("InputField_discuss")->set_text(vote);
            game.call("confirm");
        }
        game.call("undoVote");
        game.call("end");
        save = read_file(directory.path() / "Data.json");
        // Checked after the round has ended: with the keeper the file is still there though it has
        // been cleared, and without it no file was ever made.
        EXPECT_EQ(std::filesystem::exists(directory.path() / wordmole::round_file_name), keep);
    };
    std::string kept_save, plain_save;
    std::vector<std::string> kept_log, plain_log;
    play(true, kept_save, kept_log);
    play(false, plain_save, plain_log);
    EXPECT_EQ(kept_save, plain_save);
    EXPECT_EQ(kept_log, plain_log);
}

}
