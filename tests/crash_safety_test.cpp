// Kills a game in the middle of its saves, hundreds of times, and checks that Data.json is always one whole file.
//
// Half the children open custom list 1 in the editor and save all 45 rows over
// and over, each pass with new words; the other half start rounds from a
// built-in list, one after the other. The parent kills each child with SIGKILL
// at a random moment. After every kill the file must be exactly what some
// complete save wrote: it reads back, it is byte for byte what the writer makes
// of that record, no row is older than after the previous kill, every built-in
// list is whole pairs of its full list in the full list's order (a round start
// removes its pair in one go, never one word of it), and the next start on the
// directory runs without a failure and leaves at most the last kill's temporary
// file behind. WORDMOLE_CRASH_KILLS sets the number of kills (default 300).
#include "driver.hpp"
#include "game/game.hpp"
#include "platform/debug_log.hpp"
#include "platform/element.hpp"
#include "platform/random.hpp"
#include "platform/storage.hpp"
#include "save/data_codec.hpp"
#include "support/child_process.hpp"
#include "support/test_game.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <poll.h>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using wordmole::testing::read_file;

using Clock = std::chrono::steady_clock;
using wordmole::testing::TemporaryDirectory;

constexpr int rows = 45;

// Which save wrote a row: the child's number and its pass over the rows.
// Rows never written yet are generation -1.
long long generation(long long child, long long pass)
{
    return child * 1'000'000 + pass;
}

std::string word(long long child, long long pass, int row, char side)
{
    return "詞k" + std::to_string(child) + "i" + std::to_string(pass) + "r" + std::to_string(row) + side;
}

// Where a round-start child stood, in memory it shares with the parent, so the
// parent can tell after a kill whether it landed between the two removals of
// a pair: after the round start had read the file to remove its pair, before
// it had logged its second "成功存檔".
struct RoundProgress {
    std::atomic<bool> running;     // inside Startgame
    std::atomic<int> reads;        // whole reads of Data.json since it began; the second is the removal's
    std::atomic<int> saved_lines;  // "成功存檔" lines since it began
};

// Disk storage that holds each write open for a moment once its bytes are in
// the temporary file, before the rename: the moment a kill could tear the save
// is then wide enough to be hit on any machine (a sanitizer build spends its
// time elsewhere, and kills would rarely land inside a write).
class HeldWriteStorage : public platform::DiskStorage {
public:
    using DiskStorage::DiskStorage;

protected:
    void write_all(int descriptor, std::string_view text, const std::string& path) override
    {
        DiskStorage::write_all(descriptor, text, path);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
};

// Held-write storage that also counts the child's reads of Data.json.
class WatchedStorage final : public HeldWriteStorage {
public:
    WatchedStorage(std::filesystem::path directory, RoundProgress& progress)
        : HeldWriteStorage(std::move(directory))
        , m_progress(progress)
    {}
    std::string read_text(const std::string& path) override
    {
        std::string text = HeldWriteStorage::read_text(path);
        if (path.ends_with("Data.json"))
            ++m_progress.reads;
        return text;
    }

private:
    RoundProgress& m_progress;
};

[[noreturn]] void child_failed(long long child, const std::string& what)
{
    std::cerr << "child " << child << ": " << what << std::endl;
    ::_exit(3);
}

void say(int signal, char byte)
{
    if (::write(signal, &byte, 1) != 1)
        ::_exit(4);
}

// The contents of Data.json now, or nothing when there is none.
std::optional<std::string> save_file_now(const std::filesystem::path& directory)
{
    const std::filesystem::path save_path = directory / "Data.json";
    if (!std::filesystem::exists(save_path))
        return std::nullopt;
    return read_file(save_path);
}

// The editor child's whole life: start the game on `directory`, open custom
// list 1, say "ready" on `signal`, then fill and save every row, pass after
// pass, saying "done" after each, until it is killed. Never returns.
[[noreturn]] void run_editor_child(const std::filesystem::path& directory, long long child, int signal)
{
    try {
        // This start is also the check of what the last kill left: it must run
        // without a failure and leave an existing file as it is.
        const std::optional<std::string> before = save_file_now(directory);
        wordmole::Driver driver(std::make_unique<HeldWriteStorage>(directory), platform::RandomSource(child));
        const std::string log = driver.handle("log");
        if (log.find("\"error: ") != std::string::npos)
            child_failed(child, "the start logged " + log);
        if (before && save_file_now(directory) != before)
            child_failed(child, "the start changed Data.json");
        const auto run = [&](const std::string& line) {
            const std::string answer = driver.handle(line);
            if (answer != R"({"ok":true})")
                child_failed(child, "\"" + line + "\" answered " + answer);
        };
        for (const char* line : {"frames 2", "press Button_option", "frames 2", "press Button_custom1", "frames 2"})
            run(line);
        say(signal, 'r');
        for (long long pass = 0;; ++pass) {
            for (int row = 0; row < rows; ++row) {
                const std::string field = "type Object_customing/1/0/" + std::to_string(row) + "/";
                run(field + "0 " + word(child, pass, row, 'a'));
                run(field + "1 " + word(child, pass, row, 'b'));
            }
            // The typing takes most of a pass; the parent aims its kill at the save.
            say(signal, 's');
            run("call getCustom");
            say(signal, 'p');
        }
    } catch (const std::exception& failure) {
        std::cerr << "child " << child << ": " << failure.what() << std::endl;
    }
    ::_exit(5);
}

// The round-start child's whole life: start the game on `directory`, fill in
// a three-player round on built-in list 1 to 4 (by the child's number), say
// "ready", then start rounds one after the other, saying "done" after each,
// until it is killed. Never returns.
[[noreturn]] void run_round_child(const std::filesystem::path& directory, long long child, int signal,
                                  RoundProgress& progress)
{
    try {
        const std::optional<std::string> before = save_file_now(directory);
        std::vector<std::string> lines;
        platform::DebugLog log([&](std::string_view line) {
            lines.emplace_back(line);
            if (line == "成功存檔")
                ++progress.saved_lines;
        });
        WatchedStorage storage(directory, progress);
        platform::RandomSource random(child);
        wordmole::Game game(log, storage, random);
        game.start();
        for (const std::string& line : lines) {
            if (line.starts_with("error: "))
                child_failed(child, "the start logged " + line);
        }
        if (before && save_file_now(directory) != before)
            child_failed(child, "the start changed Data.json");
        game.frame();
        game.frame();
        const auto set_text = [&](const char* name, std::string text) {
            platform::Element* element = game.scene().find(name);
            if (!element)
                child_failed(child, std::string("no ") + name);
            element->set_text(std::move(text));
        };
        static const char* const captions[] = {"謎組一", "謎組二", "謎組三", "謎組四"};
        set_text("InputField_people", "3");
        set_text("InputField_spy", "1");
        set_text("Dropdown_puzzle", captions[(child / 2) % 4]);
        say(signal, 'r');
        for (;;) {
            lines.clear();
            progress.reads = 0;
            progress.saved_lines = 0;
            progress.running = true;
            game.call("Startgame");
            progress.running = false;
            if (lines != std::vector<std::string>{"成功存檔", "成功存檔"})
                child_failed(child, "a round start logged " + nlohmann::json(lines).dump());
            say(signal, 'p');
        }
    } catch (const std::exception& failure) {
        std::cerr << "child " << child << ": " << failure.what() << std::endl;
    }
    ::_exit(5);
}

// The generation of every row of custom list 1, or a message saying why the
// list is not what whole saves can leave.
std::optional<std::string> row_generations(const std::vector<std::string>& list,
                                           std::array<long long, rows>& generations)
{
    if (list.size() != 2 * rows)
        return "custom list 1 has " + std::to_string(list.size()) + " entries";
    for (int row = 0; row < rows; ++row) {
        const std::string& first = list.at(2 * row);
        const std::string& second = list.at(2 * row + 1);
        if (first.empty() && second.empty()) {
            generations.at(row) = -1;
            continue;
        }
        long long child = -1;
        long long pass = -1;
        int found_row = -1;
        char side = 0;
        if (std::sscanf(first.c_str(), "詞k%lldi%lldr%d%c", &child, &pass, &found_row, &side) != 4 || found_row != row
            || side != 'a' || first != word(child, pass, row, 'a') || second != word(child, pass, row, 'b'))
            return "row " + std::to_string(row) + " holds \"" + first + "\", \"" + second + "\"";
        generations.at(row) = generation(child, pass);
    }
    return std::nullopt;
}

// Why a stored built-in list is not what whole round starts leave (whole
// pairs of the full list, in its order, as removing pairs and refilling keep
// it), or nothing when it is.
std::optional<std::string> torn_pairs(const std::vector<std::string>& stored, const std::vector<std::string>& full)
{
    if (stored.size() % 2 != 0)
        return std::to_string(stored.size()) + " entries, an odd number";
    std::size_t next = 0;  // the full list's first pair not matched yet
    for (std::size_t k = 0; k < stored.size(); k += 2) {
        while (next < full.size() && (full.at(next) != stored.at(k) || full.at(next + 1) != stored.at(k + 1)))
            next += 2;
        if (next >= full.size())
            return "pair " + std::to_string(k / 2) + " (" + stored.at(k) + " / " + stored.at(k + 1)
                + ") is no pair of the full list in its order";
        next += 2;
    }
    return std::nullopt;
}

using BuiltInLists = std::array<std::vector<std::string> wordmole::Data::*, 4>;
constexpr BuiltInLists built_in_lists = {&wordmole::Data::puzzle_default_1, &wordmole::Data::puzzle_default_2,
                                         &wordmole::Data::puzzle_default_3, &wordmole::Data::puzzle_default_4};

struct Tally {
    int kills = 0;
    int startup_kills = 0;   // killed while the game starts on an empty directory
    int editor_kills = 0;    // killed while saving the editor's rows
    int round_kills = 0;     // killed while starting rounds
    int mid_pass_kills = 0;  // the file shows a pass over the rows cut short (none: a pass is one write)
    int missing_after_startup = 0;
    int stray_temporaries = 0;  // the most seen at once
    int mid_write_kills = 0;    // a new temporary file stayed behind: the kill hit a save's write
    int between_removals = 0;   // a round start had read the file to remove its pair, not logged both saves
    int after_first_saved = 0;  // of those, after its first "成功存檔"
    int torn_kills = 0;         // a built-in list not whole pairs of its full list
    int torn_between = 0;       // of those, killed between the two removals
};

}

TEST(CrashSafety, KilledSavesLeaveOneWholeFile)
{
    int kills = 300;
    if (const char* text = std::getenv("WORDMOLE_CRASH_KILLS"))
        kills = std::max(1, std::atoi(text));

    // What a first start writes, to compare a start killed early with.
    std::string fresh_text;
    {
        TemporaryDirectory scratch;
        wordmole::Driver driver(std::make_unique<platform::DiskStorage>(scratch.path()), platform::RandomSource(1));
        fresh_text = read_file(scratch.path() / "Data.json");
    }
    const wordmole::Data fresh = wordmole::decode_data(fresh_text);

    // One page shared with every child, which it rewrites as it goes.
    void* shared = ::mmap(nullptr, sizeof(RoundProgress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* progress = new (shared) RoundProgress{};

    TemporaryDirectory directory;
    const std::filesystem::path save_path = directory.path() / "Data.json";
    std::mt19937_64 random(20240611);
    std::array<long long, rows> previous;
    previous.fill(-1);
    std::optional<wordmole::Data> previous_record;

    // How long a child takes to start, one pass over the rows and one round
    // start; measured as the test goes, so the kills spread over whole saves
    // on any machine.
    double startup_ms = 30.0;
    std::optional<double> save_ms;  // one 儲存 of the 45 rows
    std::optional<double> round_ms;
    Tally tally;
    std::set<std::string> temporaries_seen;

    for (long long child = 0; child < kills; ++child) {
        SCOPED_TRACE("kill " + std::to_string(child));
        // Every eighth kill hits a first start: the directory is emptied and
        // the child killed while it creates the file. Of the others, every
        // second starts rounds and the rest save the editor's rows.
        const bool startup = child % 8 == 1;
        const bool rounds = !startup && child % 2 == 0;
        if (startup) {
            std::filesystem::remove_all(directory.path());
            std::filesystem::create_directories(directory.path());
            previous.fill(-1);
            previous_record.reset();
        }

        progress->running = false;
        progress->reads = 0;
        progress->saved_lines = 0;
        int signal[2];
        ASSERT_EQ(::pipe(signal), 0);
        const auto forked = Clock::now();
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(signal[0]);
            if (rounds)
                run_round_child(directory.path(), child, signal[1], *progress);
            run_editor_child(directory.path(), child, signal[1]);
        }
        ::close(signal[1]);
        wordmole::testing::ChildGuard guard(pid);

        const auto wait_for_byte = [&](int timeout_ms) {
            pollfd ready{signal[0], POLLIN, 0};
            char byte = 0;
            return ::poll(&ready, 1, timeout_ms) == 1 && ::read(signal[0], &byte, 1) == 1;
        };
        if (startup) {
            std::uniform_real_distribution<double> delay(0.0, startup_ms * 1.2);
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(delay(random)));
        } else {
            if (!wait_for_byte(60'000)) {
                ::kill(pid, SIGKILL);
                int status = 0;
                ::waitpid(pid, &status, 0);
                guard.release();
                FAIL() << "the child did not start (status " << status << "; its message is above)";
            }
            const auto ready = Clock::now();
            startup_ms = 0.8 * startup_ms + 0.2 * std::chrono::duration<double, std::milli>(ready - forked).count();
            if (rounds && !round_ms) {
                // The first round child runs two whole round starts, to time them.
                ASSERT_TRUE(wait_for_byte(60'000) && wait_for_byte(60'000)) << "the child did not save";
                round_ms = std::chrono::duration<double, std::milli>(Clock::now() - ready).count() / 2;
            }
            if (!rounds) {
                // An editor child is killed from the start of a 儲存 (its 's'); the
                // first one times a whole 儲存 (to its 'p') and the next start.
                ASSERT_TRUE(wait_for_byte(60'000)) << "the child did not save";
                if (!save_ms) {
                    const auto saving = Clock::now();
                    ASSERT_TRUE(wait_for_byte(60'000)) << "the child did not save";
                    save_ms = std::chrono::duration<double, std::milli>(Clock::now() - saving).count();
                    ASSERT_TRUE(wait_for_byte(60'000)) << "the child did not save again";
                }
            }
            // The kills spread over every moment of a save: over one 儲存 from its
            // start, or over three round starts.
            std::uniform_real_distribution<double> delay(0.0, rounds ? *round_ms * 3 : *save_ms);
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(delay(random)));
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        guard.release();
        ::close(signal[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended by itself with status " << status;
        ++tally.kills;
        tally.startup_kills += startup;
        tally.editor_kills += !startup && !rounds;
        tally.round_kills += rounds;
        const bool between = rounds && progress->running && progress->reads >= 2 && progress->saved_lines < 2;
        tally.between_removals += between;
        tally.after_first_saved += between && progress->saved_lines == 1;

        // Only the last kill's temporary file may be left: each start removes
        // the ones before. One that was not there before shows this kill
        // stopped a save mid-write.
        int temporaries = 0;
        bool new_temporary = false;
        for (const auto& file : std::filesystem::directory_iterator(directory.path())) {
            const std::string name = file.path().filename().string();
            if (name.starts_with(".Data.json.")) {
                ++temporaries;
                new_temporary |= temporaries_seen.insert(name).second;
            } else {
                ASSERT_EQ(name, "Data.json") << "an unexpected file in the data directory";
            }
        }
        tally.stray_temporaries = std::max(tally.stray_temporaries, temporaries);
        tally.mid_write_kills += new_temporary;
        EXPECT_LE(temporaries, 1) << "a start left an earlier kill's temporary file behind";

        if (!std::filesystem::exists(save_path)) {
            // Only a first start that was cut short leaves no file at all.
            ASSERT_TRUE(startup) << "Data.json is gone";
            ++tally.missing_after_startup;
            continue;
        }
        const std::string text = read_file(save_path);
        ASSERT_FALSE(text.empty()) << "Data.json is empty";
        ASSERT_EQ(text.find('\n'), text.size() - 1) << "Data.json is not one line with one line feed";
        wordmole::Data record;
        try {
            record = wordmole::decode_data(text);
        } catch (const std::exception& failure) {
            FAIL() << "Data.json does not read back: " << failure.what() << "\n" << text.substr(0, 300);
        }
        ASSERT_EQ(text, wordmole::encode_data(record) + "\n") << "Data.json is not what the writer writes";

        // Round starts change only the built-in lists, the editor only custom list 1.
        wordmole::Data rest = record;
        rest.puzzle_custom_1 = fresh.puzzle_custom_1;
        for (const auto list : built_in_lists)
            rest.*list = fresh.*list;
        ASSERT_TRUE(rest == fresh) << "a field other than custom list 1 and the built-in lists changed";
        if (!rounds && previous_record) {
            for (const auto list : built_in_lists)
                ASSERT_EQ(record.*list, *previous_record.*list) << "an editor save changed a built-in list";
        }

        // A torn list is counted, then renewed as a start would mend it, so
        // each later kill is judged on its own.
        bool torn = false;
        for (const auto list : built_in_lists) {
            if (const auto problem = torn_pairs(record.*list, fresh.*list)) {
                ADD_FAILURE() << "a built-in list was torn: " << *problem;
                record.*list = fresh.*list;
                torn = true;
            }
        }
        if (torn) {
            ++tally.torn_kills;
            tally.torn_between += between;
            std::ofstream(save_path, std::ios::binary | std::ios::trunc) << wordmole::encode_data(record) + "\n";
        }

        std::array<long long, rows> generations;
        const auto problem = row_generations(record.puzzle_custom_1, generations);
        ASSERT_FALSE(problem) << *problem;
        for (int row = 0; row < rows; ++row) {
            ASSERT_GE(generations.at(row), previous.at(row)) << "row " << row << " went back to an older save";
            if (row > 0) {
                ASSERT_LE(generations.at(row), generations.at(row - 1))
                    << "row " << row << " was saved before row " << row - 1;
            }
        }
        tally.mid_pass_kills += !startup && !rounds && generations.front() != generations.back();
        previous = generations;
        previous_record = record;
    }

    // The next child's start checked every kill but the last; check that one
    // here: no failure, the file as it was and no temporary file left.
    if (std::filesystem::exists(save_path)) {
        const std::string text = read_file(save_path);
        wordmole::Driver next(std::make_unique<platform::DiskStorage>(directory.path()), platform::RandomSource(1));
        const auto log = nlohmann::json::parse(next.handle("log"));
        for (const auto& line : log.at("log"))
            EXPECT_FALSE(line.get<std::string>().starts_with("error: ")) << "the next start failed: " << line;
        EXPECT_EQ(read_file(save_path), text) << "the next start changed the file";
        std::vector<std::string> names;
        for (const auto& file : std::filesystem::directory_iterator(directory.path()))
            names.push_back(file.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"Data.json"}) << "the next start left a temporary file";
    }
    progress->~RoundProgress();
    ::munmap(shared, sizeof(RoundProgress));

    // Without kills that land inside writes, "no torn file" would prove nothing.
    // Saves fill most of a pass, so a fair share of the kills must hit one.
    const int pass_kills = tally.kills - tally.startup_kills;
    EXPECT_GE(tally.mid_write_kills * 10, pass_kills) << "fewer than one kill in ten landed in a save's write";
    // 儲存 stores its rows in one write: no kill leaves a pass over the rows cut short.
    EXPECT_EQ(tally.mid_pass_kills, 0) << "kills left a pass over the rows cut short";
    // Without kills between the two removals, "no torn list" would prove nothing.
    EXPECT_GE(tally.between_removals * 4, tally.round_kills)
        << "fewer than one round-start kill in four landed between the two removals";
    EXPECT_EQ(tally.torn_kills, 0) << tally.torn_between << " of the torn lists were killed between the two removals";

    std::cout << "crash safety: " << tally.kills << " kills (" << tally.startup_kills << " during a first start, "
              << tally.missing_after_startup << " of them before the file existed; " << tally.editor_kills
              << " saving the editor's rows, " << tally.mid_pass_kills << " of them in the middle of a pass; "
              << tally.round_kills << " starting rounds, " << tally.between_removals
              << " of them between the two removals of a pair (" << tally.after_first_saved
              << " after its first 成功存檔); " << tally.mid_write_kills
              << " in a save's write, between its temporary file and the rename); " << tally.torn_kills
              << " left a torn built-in list (" << tally.torn_between << " of them killed between the two removals)"
              << ", 0 torn or lost files; one 儲存 of 45 rows took about " << static_cast<int>(save_ms.value_or(0))
              << " ms, a round start about " << round_ms.value_or(0) << " ms and a start about "
              << static_cast<int>(startup_ms) << " ms; up to " << tally.stray_temporaries
              << " stray temporary files at once" << std::endl;
}
