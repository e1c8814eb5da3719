// Main's save-file operations on a real data directory: what each one leaves in Data.json and in the log.
#include "flow/main.hpp"
#include "game/game.hpp"
#include "platform/debug_log.hpp"
#include "platform/failure.hpp"
#include "platform/random.hpp"
#include "platform/storage.hpp"
#include "save/data_codec.hpp"
#include "save/puzzles.hpp"
#include "support/save_fixture.hpp"
#include "support/test_game.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>

namespace wordmole {
namespace {

using testing::file_of;
using testing::small_record;
using testing::small_record_file;
using testing::TestGame;

// Each successful save adds exactly this one line to the log. Tests compare it with all lines
// taken since the last log() call, so a save that logs twice, or logs something else as well,
// fails too.
const std::vector<std::string> log_saved = {"成功存檔"};
const std::vector<std::string> log_empty = {};

// A started game on a save file holding `data`, with the start-up's log lines taken.
std::unique_ptr<TestGame> game_on(const Data& data)
{
    auto game = TestGame::with_save_file(file_of(data));
    game->log();
    return game;
}

// Decodes the file afresh on each call, so comparisons see what reached the disk and not a record
// the game might hold in memory.
Data stored(const TestGame& game)
{
    return decode_data(game.save_file());
}

// Four built-in lists of 12 distinct entries each.
Data numbered_record()
{
    // Everything outside the four built-in lists stays as in small_record(). Entries name their
    // list and index, such as "list 2 entry 10", so a removal from the wrong list or at a
    // neighbouring index shows up in the comparison.
    Data data = small_record();
    std::vector<std::string> Data::*const lists[]
        = {&Data::puzzle_default_1, &Data::puzzle_default_2, &Data::puzzle_default_3, &Data::puzzle_default_4};
    for (int k = 0; k < 4; ++k) {
        std::vector<std::string>& list = data.*lists[k];
        list.clear();
        for (int i = 0; i < 12; ++i)
            list.push_back("list " + std::to_string(k + 1) + " entry " + std::to_string(i));
    }
    return data;
}

TEST(SaveData, WritesTheWholeRecordAsOneCompactLine)
{
    // Indented, with a key of another build: the save writes the canonical line.
    Data before = small_record();
    // Blanking the first pair makes the save do real work: only after 掃把 and 拖把 are stored at 0
    // and 1 can the file equal small_record_file again.
    before.puzzle_custom_1.at(0) = "";
    before.puzzle_custom_1.at(1) = "";
    // An ordered_json keeps the keys in the order they were written, so the start file differs
    // from the canonical text just in its spacing, the blanked pair and the extra key.
    auto indented = nlohmann::ordered_json::parse(encode_data(before));
    indented["from_another_build"] = {{"a", 1}};
    auto game = TestGame::with_save_file(indented.dump(4));
    game->log();

    game->game().main().SaveData("custom1", 0, "掃把", "拖把");

    EXPECT_EQ(game->save_file(), small_record_file);
    EXPECT_EQ(game->log(), log_saved);
}

TEST(SaveData, RemovesOneEntryAndMovesTheRestUp)
{
    struct Case {
        const char* puzzle;
        int order;
        std::vector<std::string> Data::*list;
    };
    // With 12 entries, the orders cover the first index (0), the last (11) and two inside.
    // Removing at 10 moves entry 11 down to index 10 and leaves 11 entries.
    const Case cases[] = {
        {"default_2", 10, &Data::puzzle_default_2},
        {"default_1", 0, &Data::puzzle_default_1},
        {"default_3", 11, &Data::puzzle_default_3},
        {"default_4", 5, &Data::puzzle_default_4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.puzzle << " at " << c.order);
        const Data before = numbered_record();
        auto game = game_on(before);

        game->game().main().SaveData(c.puzzle, c.order);

        // The expectation is the whole record with one entry erased, so a change to another list,
        // the language or the version fails as well.
        Data expected = before;
        (expected.*c.list).erase((expected.*c.list).begin() + c.order);
        EXPECT_EQ(stored(*game), expected);
        EXPECT_EQ(game->log(), log_saved);
    }
}

// A built-in list is refilled by the save that takes its last entry, not by a later read. From
// {蛞蝓, 蝸牛}, the first removal at 0 leaves {蝸牛}; the second empties the list, and the same save
// stores the full one.
TEST(SaveData, RefillsABuiltInListThatRanEmpty)
{
    struct Case {
        const char* puzzle;
        // The two calls use different names for one list: SaveData takes the short "default_1",
        // reset_puzzle the long "puzzle_default_1".
        const char* key;
        std::vector<std::string> Data::*list;
    };
    const Case cases[] = {
        {"default_1", "puzzle_default_1", &Data::puzzle_default_1},
        {"default_2", "puzzle_default_2", &Data::puzzle_default_2},
        {"default_3", "puzzle_default_3", &Data::puzzle_default_3},
        {"default_4", "puzzle_default_4", &Data::puzzle_default_4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.puzzle);
        Data before = small_record();
        before.*c.list = {"蛞蝓", "蝸牛"};
        auto game = game_on(before);
        Main& main = game->game().main();

        main.SaveData(c.puzzle, 0);
        EXPECT_EQ(stored(*game).*c.list, std::vector<std::string>{"蝸牛"});
        main.SaveData(c.puzzle, 0);

        Data expected = before;
        // The expected list comes from a separate reset_puzzle call, so the comparison relies on
        // that call giving the same entries in the same order each time.
        expected.*c.list = game->game().puzzles().reset_puzzle(c.key);
        EXPECT_EQ(stored(*game), expected);
        EXPECT_EQ(game->log(), (std::vector<std::string>{"成功存檔", "成功存檔"}));
    }
}

// A disk that counts the writes of whole files.
class CountingStorage final : public platform::DiskStorage {
public:
    using DiskStorage::DiskStorage;
    // Start-up may write the file too, so tests set this back to 0 after start() and before the
    // call they measure.
    int writes = 0;

    void write_text(const std::string& path, std::string_view text) override
    {
        // Counted before the write is passed on, so an attempt that throws counts as well.
        ++writes;
        DiskStorage::write_text(path, text);
    }
};

// Two single removals serve as the model for consume_pair: the file's bytes and the log must match
// theirs, while the disk is written once. A pair is thus never left half removed between two
// writes.
TEST(ConsumePair, LeavesWhatTwoSavesLeaveInOneWrite)
{
    struct Case {
        const char* puzzle;
        int order;
        std::vector<std::string> Data::*list;
        std::vector<std::string> entries;  // the list before; empty: numbered_record's
    };
    const Case cases[] = {
        {"default_2", 10, &Data::puzzle_default_2, {}},
        {"default_1", 0, &Data::puzzle_default_1, {}},
        {"default_4", 4, &Data::puzzle_default_4, {}},
        {"default_3", 0, &Data::puzzle_default_3, {"蛞蝓", "蝸牛"}},  // the last pair: refilled
        {"custom1", 0, &Data::puzzle_custom_1, {}},                   // no built-in list: rewritten as read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.puzzle << " at " << c.order);
        Data before = numbered_record();
        if (!c.entries.empty())
            before.*c.list = c.entries;
        auto two_saves = game_on(before);
        // The same order is used twice on purpose. After the first removal the pair's second word
        // has moved up into that index: at 10 in a list of 12, entry 10 goes first, then entry 11,
        // leaving entries 0 to 9.
        two_saves->game().main().SaveData(c.puzzle, c.order);
        two_saves->game().main().SaveData(c.puzzle, c.order);

        // Locals are destroyed in reverse order, so the directory, storage, log and random source
        // declared here outlive the game that uses them.
        testing::TemporaryDirectory directory;
        CountingStorage storage(directory.path());
        // The temporary stream closes at the end of this statement, so the whole text is in the
        // file before start() reads it. Binary mode keeps line ends as they are on every platform.
        std::ofstream(storage.data_path() + "//Data.json", std::ios::binary) << file_of(before);
        platform::DebugLog log;
        platform::RandomSource random(1);
        Game game(log, storage, random);
        game.start();
        // Lines and writes from the start-up are dropped here, so the checks below see
        // consume_pair alone.
        log.take_lines();
        storage.writes = 0;

        game.main().consume_pair(c.puzzle, c.order);

        std::ifstream file(storage.data_path() + "//Data.json", std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        EXPECT_EQ(text.str(), two_saves->save_file());
        // The model saved twice and logged twice, so the single write of consume_pair must still
        // log the success line two times.
        EXPECT_EQ(log.take_lines(), two_saves->log());
        EXPECT_EQ(storage.writes, 1);
    }
}

TEST(StorePairs, LeavesWhatOneSavePerPairLeavesInOneWrite)
{
    // The 45 rows have the orders 0, 2, up to 88. Each pair takes its order and the next index, so
    // the last row fills 88 and 89 and the whole list of 90 is covered.
    std::vector<StoredPair> every_row;
    for (int row = 0; row < 45; ++row)
        every_row.push_back({2 * row, "甲" + std::to_string(row), "乙" + std::to_string(row)});
    struct Case {
        const char* name;
        const char* puzzle;
        std::vector<StoredPair> pairs;
        int writes;
    };
    // A pair at 89 would need index 90, so it fails: the pair before it is still written, the one
    // after it is not. With -1 first, nothing has been stored yet and no write happens. With an
    // empty key the pairs go nowhere, but the file is written once.
    const Case cases[] = {
        {"every row", "custom1", every_row, 1},
        {"a pair past the end stops there", "custom2", {{0, "a", "b"}, {89, "c", "d"}, {2, "e", "f"}}, 1},
        {"the first pair past the end", "custom3", {{-1, "a", "b"}, {0, "c", "d"}}, 0},
        {"no list open: rewritten as read", "", {{0, "a", "b"}, {2, "c", "d"}}, 1},
        {"no pair", "custom4", {}, 0},
    };
    // Full custom lists of 90 entries make 88 the last order at which a pair fits, which the cases
    // past the end depend on.
    Data before = numbered_record();
    for (auto list : {&Data::puzzle_custom_1, &Data::puzzle_custom_2, &Data::puzzle_custom_3, &Data::puzzle_custom_4})
        before.*list = std::vector<std::string>(90, "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto per_pair = game_on(before);
        bool per_pair_failed = false;
        // The try surrounds the whole loop, so the first failing pair ends it and later pairs stay
        // unsaved, the behaviour store_pairs is compared with.
        try {
            for (const StoredPair& pair : c.pairs)
                per_pair->game().main().SaveData(c.puzzle, pair.order, pair.people, pair.spy);
        } catch (const platform::Failure&) {
            per_pair_failed = true;
        }

        testing::TemporaryDirectory directory;
        CountingStorage storage(directory.path());
        std::ofstream(storage.data_path() + "//Data.json", std::ios::binary) << file_of(before);
        platform::DebugLog log;
        platform::RandomSource random(1);
        Game game(log, storage, random);
        game.start();
        log.take_lines();
        storage.writes = 0;

        bool failed = false;
        try {
            game.main().store_pairs(c.puzzle, c.pairs);
        } catch (const platform::Failure&) {
            failed = true;
        }

        std::ifstream file(storage.data_path() + "//Data.json", std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        EXPECT_EQ(text.str(), per_pair->save_file());
        EXPECT_EQ(log.take_lines(), per_pair->log());
        // store_pairs must report the failure even when it has written the pairs before the bad
        // one; saving them does not turn the call into a success.
        EXPECT_EQ(failed, per_pair_failed);
        EXPECT_EQ(storage.writes, c.writes);
    }
}

TEST(SaveData, RewritesTheFileUnchangedForAnotherKey)
{
    struct Case {
        const char* name;
        std::function<void(Main&)> save;
    };
    // A removal acts on the exact keys "default_1" to "default_4", a pair on "custom1" to
    // "custom4". Other keys are no error: the record is written back as read and success is
    // logged. The order is not checked then, so 1000 passes.
    const Case cases[] = {
        {"long key", [](Main& main) { main.SaveData("puzzle_default_1", 0); }},
        {"custom key", [](Main& main) { main.SaveData("custom1", 0); }},
        {"other case", [](Main& main) { main.SaveData("Default_1", 0); }},
        {"fifth list", [](Main& main) { main.SaveData("default_5", 0); }},
        {"empty key", [](Main& main) { main.SaveData("", 0); }},
        {"order far outside", [](Main& main) { main.SaveData("custom1", 1000); }},
        {"pair with a built-in key", [](Main& main) { main.SaveData("default_1", 0, "a", "b"); }},
        {"pair with a long key", [](Main& main) { main.SaveData("puzzle_custom_1", 0, "a", "b"); }},
        {"pair with a fifth list", [](Main& main) { main.SaveData("custom5", 0, "a", "b"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Spaces the writer does not put there show that the file was rewritten.
        auto game = TestGame::with_save_file(nlohmann::ordered_json::parse(small_record_file).dump(1));
        game->log();

        c.save(game->game().main());

        EXPECT_EQ(game->save_file(), small_record_file);
        EXPECT_EQ(game->log(), log_saved);
    }
}

TEST(SaveData, StoresACustomPairInPlace)
{
    struct Case {
        const char* puzzle;
        int order;
        std::vector<std::string> Data::*list;
    };
    // Order 88 is the last pair that fits. Order 1 shows that a pair need not start at an even
    // index: its words land at 1 and 2.
    const Case cases[] = {
        {"custom1", 88, &Data::puzzle_custom_1},
        {"custom4", 0, &Data::puzzle_custom_4},
        {"custom2", 44, &Data::puzzle_custom_2},
        {"custom3", 1, &Data::puzzle_custom_3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.puzzle);
        auto game = TestGame::fresh();
        game->log();
        const Data before = stored(*game);

        game->game().main().SaveData(c.puzzle, c.order, "<color=#BD12EEFF>貓</color>", "老虎");

        Data expected = before;
        (expected.*c.list).at(c.order) = "<color=#BD12EEFF>貓</color>";
        (expected.*c.list).at(c.order + 1) = "老虎";
        EXPECT_EQ(stored(*game), expected);
        // The length stays 90 because the two words replace entries; inserting them would shift
        // every later pair.
        EXPECT_EQ((stored(*game).*c.list).size(), 90u);
        EXPECT_EQ(game->log(), log_saved);
    }
}

TEST(SaveData, FailsOutsideTheListAndLeavesTheFileAlone)
{
    // A pair also needs order + 1, which overflows an int at the largest value, so the range has
    // to be decided without computing that sum in int.
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    struct Case {
        const char* name;
        std::function<void(Main&)> save;
    };
    // At 89 the first word would fit and the second would not, so nothing is stored. Removal at 4
    // is one past the end of the four entries in small_record's first list.
    const Case cases[] = {
        {"pair at 89", [](Main& main) { main.SaveData("custom1", 89, "a", "b"); }},
        {"pair at 90", [](Main& main) { main.SaveData("custom2", 90, "a", "b"); }},
        {"pair at -1", [](Main& main) { main.SaveData("custom3", -1, "a", "b"); }},
        {"pair at the largest int", [](Main& main) { main.SaveData("custom4", most, "a", "b"); }},
        {"pair at the smallest int", [](Main& main) { main.SaveData("custom1", least, "a", "b"); }},
        {"removal at the length", [](Main& main) { main.SaveData("default_1", 4); }},
        {"removal at -1", [](Main& main) { main.SaveData("default_2", -1); }},
        {"removal at the largest int", [](Main& main) { main.SaveData("default_3", most); }},
        {"removal at the smallest int", [](Main& main) { main.SaveData("default_4", least); }},
        // Both words or neither: the second removal has no entry left there.
        {"pair at the last entry", [](Main& main) { main.consume_pair("default_1", 3); }},
        {"pair at -1", [](Main& main) { main.consume_pair("default_2", -1); }},
    };
    Data before = small_record();
    for (auto list : {&Data::puzzle_custom_1, &Data::puzzle_custom_2, &Data::puzzle_custom_3, &Data::puzzle_custom_4})
        before.*list = std::vector<std::string>(90, "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto game = game_on(before);

        EXPECT_THROW(c.save(game->game().main()), platform::Failure);

        // Comparing bytes shows that a refused call changes nothing in the file, and the empty log
        // that it does not claim success.
        EXPECT_EQ(game->save_file(), file_of(before));
        EXPECT_EQ(game->log(), log_empty);
    }
}

// A hand-edited file may hold a custom list of fewer than 45 pairs: a key given twice
// reads as its last value, here []. Its rows are stored all the same, into a full list.
TEST(SaveData, StoresIntoACustomListShorterThanItsRows)
{
    struct Case {
        const char* name;
        std::function<void(Main&)> save;
    };
    const Case cases[] = {
        {"one pair", [](Main& main) { main.SaveData("custom1", 0, "貓", "狗"); }},
        {"the editor's rows",
         [](Main& main) {
             main.store_pairs("custom1", {{0, "貓", "狗"}});
         }},
    };
    std::string file = small_record_file;
    // The record is one line, so the first "}\n" is its end, and the second copy of the key goes
    // in just before the closing brace.
    file.replace(file.find("}\n"), 2,
                 R"(,"puzzle_custom_1":[]})"
                 "\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto game = TestGame::with_save_file(file);
        game->log();
        // Confirms that the later, empty value won; otherwise the saves below would run on a list
        // that already has entries.
        ASSERT_TRUE(stored(*game).puzzle_custom_1.empty());

        c.save(game->game().main());

        // The list grows to all 90 entries, not just the two needed, with the unused rows as empty
        // strings.
        std::vector<std::string> expected(90, "");
        expected[0] = "貓";
        expected[1] = "狗";
        EXPECT_EQ(stored(*game).puzzle_custom_1, expected);
        EXPECT_EQ(stored(*game).puzzle_custom_2, small_record().puzzle_custom_2);
        EXPECT_EQ(game->log(), log_saved);
    }
}

TEST(SaveData, StoresAnyLanguageTextAndKeepsTheVersion)
{
    for (const char* language : {"English", "Chinese", "Klingon", "", " 中文\n"}) {
        SCOPED_TRACE(language);
        Data before = small_record();
        // `before` is the file's content ahead of the start, so neither start-up nor the language
        // save may alter this version.
        before.version = 19;
        auto game = game_on(before);

        game->game().main().SaveData(language);

        Data expected = before;
        expected.language = language;
        EXPECT_EQ(stored(*game), expected);
        EXPECT_EQ(game->log(), log_saved);
    }
}

TEST(ReadData, ReturnsRecordsThatShareNothing)
{
    auto game = game_on(small_record());
    Main& main = game->game().main();

    Data first = main.ReadData();
    const Data second = main.ReadData();

    EXPECT_EQ(first, small_record());
    EXPECT_EQ(second, first);
    // Different buffers rule out shared storage; the edits below then check that neither the
    // second record, a later read nor the file follows a change to the first.
    EXPECT_NE(first.puzzle_default_1.data(), second.puzzle_default_1.data());
    first.puzzle_default_1.at(0) = "changed";
    first.puzzle_custom_1.clear();
    first.language = "English";
    EXPECT_EQ(second, small_record());
    EXPECT_EQ(main.ReadData(), small_record());
    EXPECT_EQ(game->save_file(), small_record_file);
}

TEST(ReadData, FailsWhenTheFileIsMissingOrUnreadableAndNoSaveWrites)
{
    struct Case {
        const char* name;
        std::optional<std::string> file;  // nothing: no file at all
    };
    const Case cases[] = {
        {"missing", std::nullopt}, {"empty", ""},
        {"not JSON", "Data"},      {"cut short", small_record_file.substr(0, 100)},
        {"an array", "[18]\n"},    {"wrong type", R"({"version":18,"puzzle_custom_1":"掃把"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The game starts on a good file that is damaged afterwards, so the failures come from the
        // later calls, which read the file anew.
        auto game = game_on(small_record());
        if (c.file)
            std::ofstream(game->save_path(), std::ios::binary | std::ios::trunc) << *c.file;
        else
            std::filesystem::remove(game->save_path());
        Main& main = game->game().main();

        EXPECT_THROW(main.ReadData(), platform::Failure);
        EXPECT_THROW(main.SaveData("default_1", 0), platform::Failure);
        EXPECT_THROW(main.SaveData("custom1", 0, "a", "b"), platform::Failure);
        // Even a language change reads the record first, so it fails here instead of replacing a
        // damaged file with a new one.
        EXPECT_THROW(main.SaveData("English"), platform::Failure);

        if (c.file)
            EXPECT_EQ(game->save_file(), *c.file);
        else
            EXPECT_FALSE(std::filesystem::exists(game->save_path()));
        EXPECT_EQ(game->log(), log_empty);
    }
}

// A disk whose next write stops halfway, as when the disk fills up or the
// power goes: the temporary file holds half the new text when it fails.
class CrashingStorage final : public platform::DiskStorage {
public:
    using DiskStorage::DiskStorage;
    // Tests clear this to let start-up write normally, then set it again before the saves that
    // must fail.
    bool crash = true;

protected:
    void write_all(int descriptor, std::string_view text, const std::string& path) override
    {
        if (!crash)
            return DiskStorage::write_all(descriptor, text, path);
        DiskStorage::write_all(descriptor, text.substr(0, text.size() / 2), path);
        throw platform::Failure("the disk stopped halfway");
    }
};

// directory_iterator promises no order and the names are not sorted; that is enough here because
// the listings compared hold at most one name.
std::vector<std::string> directory_listing(const std::filesystem::path& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    return names;
}

TEST(SaveData, LeavesTheOldFileWholeWhenTheWriteFailsHalfway)
{
    // A file of version 15 is upgraded at start-up, which makes start() itself write and so reach
    // the failing disk.
    Data old_version = small_record();
    old_version.version = 15;
    struct Case {
        const char* name;
        std::optional<std::string> file;  // before the start; nothing: no file
        bool crash_at_start;
        std::function<void(Game&)> save;  // after the start
    };
    const Case cases[] = {
        {"a save", small_record_file, false,
         [](Game& game) {
             EXPECT_THROW(game.main().SaveData("default_1", 0), platform::Failure);
             EXPECT_THROW(game.main().SaveData("custom1", 0, "a", "b"), platform::Failure);
             EXPECT_THROW(game.main().SaveData("English"), platform::Failure);
             EXPECT_THROW(game.main().consume_pair("default_1", 0), platform::Failure);
         }},
        {"the upgrade", file_of(old_version), true, [](Game&) {}},
        {"the first run", std::nullopt, true, [](Game&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TemporaryDirectory directory;
        CrashingStorage storage(directory.path());
        const std::string path = storage.data_path() + "//Data.json";
        if (c.file)
            std::ofstream(path, std::ios::binary) << *c.file;
        platform::DebugLog log;
        platform::RandomSource random(1);
        Game game(log, storage, random);

        storage.crash = c.crash_at_start;
        // Not wrapped in a throw check: a failed write during start-up must be handled inside
        // start(), since an escaping exception would fail the test.
        game.start();
        storage.crash = true;
        c.save(game);

        if (c.file) {
            std::ifstream file(path, std::ios::binary);
            std::ostringstream text;
            text << file.rdbuf();
            EXPECT_EQ(text.str(), *c.file);
            // Data.json alone in the directory means that the half-written temporary file was
            // removed after the failure.
            EXPECT_EQ(directory_listing(directory.path()), std::vector<std::string>{"Data.json"});
        } else {
            EXPECT_EQ(directory_listing(directory.path()), std::vector<std::string>{});
        }
        // Start-up may log other lines, so the check is just that none of them reports a
        // successful save.
        for (const std::string& line : log.take_lines())
            EXPECT_NE(line, "成功存檔");
    }
}

}
}
