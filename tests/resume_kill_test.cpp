// Kills a driver playing rounds at random moments, again and again, and
// starts it with resume each time: the round it was playing comes back with
// the same seats and words, never with a word on screen, and it plays on.
//
// The kept round is read from the data directory after every kill (it is a
// whole file or empty, never torn); the next child resumes, reports what it
// shows, and plays on: it deals, taps every seat through (checking each word
// it reveals against the seats), votes players out, takes a vote back now and
// then, and ends the round at its verdict. WORDMOLE_RESUME_KILLS sets the
// number of kills (default 200).
#include "driver.hpp"
#include "party/round_keeper.hpp"
#include "platform/storage.hpp"
#include "support/child_process.hpp"
#include "support/test_game.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <poll.h>
#include <random>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using wordmole::testing::read_file;

using Json = nlohmann::json;
using wordmole::testing::TemporaryDirectory;

// Shared with every child: how far play has got.
struct Progress {
    std::atomic<int> rounds;   // rounds dealt
    std::atomic<int> reveals;  // words shown and checked against the seats
};

[[noreturn]] void child_failed(long long child, const std::string& what)
{
    std::cerr << "child " << child << ": " << what << std::endl;
    ::_exit(3);
}

std::string seat_word(const Json& round, int player)
{
    const int role = round.at("order").at(player - 1).get<int>();
    if (role == 0)
        return round.at("cipher_people");
    if (role == 1)
        return round.at("cipher_spy");
    return "白板加油";
}

// A child's life: resume, report what it shows on `report`, then play until killed.
[[noreturn]] void run_child(const std::filesystem::path& directory, long long child, int report, Progress& progress)
{
    try {
        wordmole::Driver driver(std::make_unique<platform::DiskStorage>(directory), platform::RandomSource(child),
                                true);
        const auto run = [&](const std::string& line) {
            const std::string answer = driver.handle(line);
            if (answer.starts_with(R"({"error")"))
                child_failed(child, "\"" + line + "\" answered " + answer);
            return Json::parse(answer);
        };
        run("frames 2");
        const Json shown = {{"state", run("state")}, {"cipher", run("get Text_cipher")}, {"log", run("log")}};
        const std::string line = shown.dump() + "\n";
        if (::write(report, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            ::_exit(4);

        std::mt19937 random(static_cast<unsigned>(child));
        const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        for (;;) {
            const Json state = run("state");
            const std::string screen = state.at("Main.control");
            const Json& round = state.at("Temporality");
            if (screen == "ready_OK") {
                const int spy = pick(1, 2);
                run("type InputField_people " + std::to_string(pick(spy + 1, 5)));
                run("type InputField_spy " + std::to_string(spy));
                run("type InputField_whiteboard " + std::to_string(pick(0, spy)));
                run("press Button_start");
                ++progress.rounds;
            } else if (screen == "distribute_OK") {
                run("press Button_showHide");
                const Json cipher = run("get Text_cipher");
                if (cipher.at("visible")) {
                    const int player = run("state").at("Button.step").get<int>() / 4;
                    if (cipher.at("text") != seat_word(round, player))
                        child_failed(child, "player " + std::to_string(player) + " saw " + cipher.dump());
                    ++progress.reveals;
                }
            } else if (screen == "discuss_OK") {
                if (round.at("stopGame") || round.at("int_survival_total") == 0) {
                    run("press Button_end");
                } else if (state.at("Party").at("votesToTakeBack") > 0 && pick(0, 9) == 0) {
                    run("call undoVote");
                } else {
                    std::vector<int> living;
                    for (std::size_t seat = 0; seat < round.at("order").size(); ++seat) {
                        if (round.at("order").at(seat) != 3)
                            living.push_back(static_cast<int>(seat) + 1);
                    }
                    run("type InputField_discuss " + std::to_string(living.at(pick(0, living.size() - 1))));
                    run("press Button_confirm");
                }
            }
            run("frames 1");
        }
    } catch (const std::exception& failure) {
        std::cerr << "child " << child << ": " << failure.what() << std::endl;
    }
    ::_exit(5);
}

// The child's report line, or "" when it sends none within `timeout`.
std::string read_line(int fd, std::chrono::milliseconds timeout)
{
    std::string line;
    const auto until = std::chrono::steady_clock::now() + timeout;
    char byte = 0;
    while (std::chrono::steady_clock::now() < until) {
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, 50) <= 0)
            continue;
        if (::read(fd, &byte, 1) != 1)
            return {};
        if (byte == '\n')
            return line;
        line += byte;
    }
    return {};
}

}

TEST(ResumeAfterKill, EveryKilledRoundComesBackWithItsSeatsAndWordsAndNoWordShown)
{
    int kills = 200;
    if (const char* text = std::getenv("WORDMOLE_RESUME_KILLS"))
        kills = std::max(1, std::atoi(text));

    void* shared = ::mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* progress = new (shared) Progress{};

    TemporaryDirectory directory;
    const std::filesystem::path kept_path = directory.path() / wordmole::round_file_name;
    std::mt19937_64 random(20240612);
    int mid_deal = 0, word_up = 0, mid_discussion = 0, between = 0, resumed = 0;
    Json kept;  // the round the last kill left, or null

    // As many kills, in at least as many rounds (a slow machine plays fewer between kills).
    long long child = 0;
    for (; child < kills || (progress->rounds < kills && child < 4 * kills); ++child) {
        SCOPED_TRACE("kill " + std::to_string(child));
        int pipe_fds[2];
        ASSERT_EQ(::pipe(pipe_fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(pipe_fds[0]);
            run_child(directory.path(), child, pipe_fds[1], *progress);
        }
        ::close(pipe_fds[1]);
        wordmole::testing::ChildGuard guard(pid);

        // What the resumed child shows: the kept round, at rest, no word.
        const std::string line = read_line(pipe_fds[0], std::chrono::seconds(10));
        ASSERT_FALSE(line.empty()) << "the child sent no report";
        const Json shown = Json::parse(line);
        for (const auto& logged : shown.at("log").at("log"))
            EXPECT_EQ(logged, child == 0 ? "初始存檔完成" : "") << "the resume logged " << logged;
        EXPECT_FALSE(shown.at("cipher").at("visible"));
        EXPECT_EQ(shown.at("cipher").at("text"), "");
        const Json& state = shown.at("state");
        if (kept.is_null()) {
            EXPECT_EQ(state.at("Main.control"), "ready_OK");
        } else {
            ++resumed;
            EXPECT_EQ(state.at("Main.control"), kept.at("screen").get<std::string>() + "_OK");
            for (const char* field : {"order", "cipher_people", "cipher_spy", "int_survival_total", "stopGame"})
                EXPECT_EQ(state.at("Temporality").at(field), kept.at("round").at(field)) << field;
            const int step = state.at("Button.step");
            if (kept.at("screen") == "distribute")
                EXPECT_EQ(step % 4, 3);
            else
                EXPECT_EQ(step, kept.at("step"));
        }

        // A kill at a random moment of play: within a round or two. Each further
        // pass over the kills (a slow machine, a sanitizer build) waits twice as
        // long, so the children still play whole rounds between kills.
        const int window = 50000 << std::min<long long>(child / kills, 3);
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, window)(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        guard.release();
        ::close(pipe_fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child stopped by itself with " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

        // Whole or empty, never torn.
        const std::string text = std::filesystem::exists(kept_path) ? read_file(kept_path) : std::string();
        if (text.empty()) {
            kept = nullptr;
            ++between;
            continue;
        }
        kept = Json::parse(text, nullptr, false);
        ASSERT_FALSE(kept.is_discarded()) << "a torn round file: " << text;
        if (kept.at("screen") == "discuss") {
            ++mid_discussion;
        } else {
            ++mid_deal;
            word_up += kept.at("step").get<int>() % 4 == 1;
        }
    }
    std::cout << child << " kills in " << progress->rounds << " rounds (" << progress->reveals
              << " words shown and checked): " << mid_deal << " mid-deal (" << word_up << " with a word up), "
              << mid_discussion << " mid-discussion, " << between << " between rounds; " << resumed
              << " restarts resumed a round" << std::endl;
    EXPECT_GE(progress->rounds, kills) << "the children hardly played";
    EXPECT_GT(mid_deal, 0);
    EXPECT_GT(word_up, 0);
    EXPECT_GT(mid_discussion, 0);
    progress->~Progress();
    ::munmap(shared, sizeof(Progress));
}
