// Kills a game in the middle of its saves, hundreds of times, and checks that Data.json is always one whole file.
//
// A child process opens custom list 1 in the editor and saves all 45 rows over
// and over, each pass with new words; the parent kills it with SIGKILL at a
// random moment. After every kill the file must be exactly what some complete
// save wrote: it reads back, it is byte for byte what the writer makes of that
// record, no row is older than after the previous kill, and the next start on
// the directory (stray temporary files and all) runs without a failure.
// WORDMOLE_CRASH_KILLS sets the number of kills (default 300).
#include "driver.hpp"
#include "save/data_codec.hpp"
#include "support/test_game.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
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
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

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

std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The child's whole life: start the game on `directory`, open custom list 1,
// say "ready" on `signal`, then fill and save every row, pass after pass,
// saying "done" after each, until it is killed. Never returns.
[[noreturn]] void run_child(const std::filesystem::path& directory, long long child, int signal)
{
    const auto fail = [&](const std::string& line, const std::string& answer) {
        std::cerr << "child " << child << ": \"" << line << "\" answered " << answer << std::endl;
        ::_exit(3);
    };
    try {
        // This start is also the check of what the last kill left: it must run
        // without a failure and leave an existing file as it is.
        const std::filesystem::path save_path = directory / "Data.json";
        const bool existed = std::filesystem::exists(save_path);
        const std::string before = existed ? read_file(save_path) : std::string();
        wordmole::Driver driver(std::make_unique<platform::DiskStorage>(directory), platform::RandomSource(child));
        const std::string log = driver.handle("log");
        if (log.find("\"error: ") != std::string::npos)
            fail("(start)", log);
        if (existed && read_file(save_path) != before)
            fail("(start)", "a changed Data.json");
        const auto run = [&](const std::string& line) {
            const std::string answer = driver.handle(line);
            if (answer != R"({"ok":true})")
                fail(line, answer);
        };
        for (const char* line : {"frames 2", "press Button_option", "frames 2", "press Button_custom1", "frames 2"})
            run(line);
        char byte = 'r';
        if (::write(signal, &byte, 1) != 1)
            ::_exit(4);
        for (long long pass = 0;; ++pass) {
            for (int row = 0; row < rows; ++row) {
                const std::string field = "type Object_customing/1/0/" + std::to_string(row) + "/";
                run(field + "0 " + word(child, pass, row, 'a'));
                run(field + "1 " + word(child, pass, row, 'b'));
            }
            run("call getCustom");
            byte = 'p';
            if (::write(signal, &byte, 1) != 1)
                ::_exit(4);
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

struct Tally {
    int kills = 0;
    int startup_kills = 0;   // killed while the game starts on an empty directory
    int mid_pass_kills = 0;  // the file shows a pass over the rows cut short
    int missing_after_startup = 0;
    int stray_temporaries = 0;  // left behind by kills between creating and renaming them
    int mid_write_kills = 0;    // a new temporary file stayed behind: the kill hit a save's write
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

    TemporaryDirectory directory;
    const std::filesystem::path save_path = directory.path() / "Data.json";
    std::mt19937_64 random(20240611);
    std::array<long long, rows> previous;
    previous.fill(-1);

    // How long a child takes to start, and one pass over the rows; measured
    // as the test goes, so the kills spread over whole passes on any machine.
    double startup_ms = 30.0;
    double pass_ms = 30.0;
    Tally tally;
    std::set<std::string> temporaries_seen;

    for (long long child = 0; child < kills; ++child) {
        SCOPED_TRACE("kill " + std::to_string(child));
        // Every eighth kill hits a first start: the directory is emptied and
        // the child killed while it creates the file.
        const bool startup = child % 8 == 1;
        if (startup) {
            std::filesystem::remove_all(directory.path());
            std::filesystem::create_directories(directory.path());
            previous.fill(-1);
        }

        int signal[2];
        ASSERT_EQ(::pipe(signal), 0);
        const auto forked = Clock::now();
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(signal[0]);
            run_child(directory.path(), child, signal[1]);
        }
        ::close(signal[1]);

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
                FAIL() << "the child did not start (status " << status << "; its message is above)";
            }
            const auto ready = Clock::now();
            startup_ms = 0.8 * startup_ms + 0.2 * std::chrono::duration<double, std::milli>(ready - forked).count();
            if (child == 0) {
                // The first child runs two whole passes, to time them.
                ASSERT_TRUE(wait_for_byte(60'000) && wait_for_byte(60'000)) << "the child did not save";
                pass_ms = std::chrono::duration<double, std::milli>(Clock::now() - ready).count() / 2;
            }
            // Any span of several saves spreads the kills over every moment of
            // a save; a quarter of a pass keeps the test short.
            std::uniform_real_distribution<double> delay(0.0, pass_ms / 4);
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(delay(random)));
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ::close(signal[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended by itself with status " << status;
        ++tally.kills;
        tally.startup_kills += startup;

        // Stray temporary files are allowed; nothing else may appear. One that
        // was not there before shows this kill stopped a save mid-write.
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

        wordmole::Data rest = record;
        rest.puzzle_custom_1 = fresh.puzzle_custom_1;
        ASSERT_TRUE(rest == fresh) << "a field other than custom list 1 changed";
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
        tally.mid_pass_kills += generations.front() != generations.back();
        previous = generations;
    }

    // The next child's start checked every kill but the last; check that one here.
    if (std::filesystem::exists(save_path)) {
        const std::string text = read_file(save_path);
        wordmole::Driver next(std::make_unique<platform::DiskStorage>(directory.path()), platform::RandomSource(1));
        const auto log = nlohmann::json::parse(next.handle("log"));
        for (const auto& line : log.at("log"))
            EXPECT_FALSE(line.get<std::string>().starts_with("error: ")) << "the next start failed: " << line;
        EXPECT_EQ(read_file(save_path), text) << "the next start changed the file";
    }

    // Without kills that land inside writes, "no torn file" would prove nothing.
    // Saves fill most of a pass, so a fair share of the kills must hit one.
    const int pass_kills = tally.kills - tally.startup_kills;
    EXPECT_GE(tally.mid_write_kills * 10, pass_kills) << "fewer than one kill in ten landed in a save's write";
    EXPECT_GE(tally.mid_pass_kills * 4, pass_kills) << "fewer than one kill in four landed in a pass over the rows";

    std::cout << "crash safety: " << tally.kills << " kills (" << tally.startup_kills << " during a first start, "
              << tally.missing_after_startup << " of them before the file existed; " << tally.mid_pass_kills
              << " in the middle of a pass over the rows; " << tally.mid_write_kills
              << " in a save's write, between its temporary file and the rename), 0 torn or lost files; one pass of 45 "
                 "saves took about "
              << static_cast<int>(pass_ms) << " ms and a start about " << static_cast<int>(startup_ms) << " ms; up to "
              << tally.stray_temporaries << " stray temporary files at once" << std::endl;
}
