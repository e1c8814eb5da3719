// The native data directory under a hostile or crashed past: leftover temporary files, a Data.json that is no plain file or a link.
#include "flow/main.hpp"
#include "game/game.hpp"
#include "platform/debug_log.hpp"
#include "platform/failure.hpp"
#include "platform/random.hpp"
#include "platform/storage.hpp"
#include "save/initialization.hpp"
#include "support/save_fixture.hpp"
#include "support/test_game.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace wordmole {
namespace {

using testing::TemporaryDirectory;

std::vector<std::string> listing(const std::filesystem::path& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(DiskStorage, RemovesOnlyTheTemporaryFilesOfCutShortWrites)
{
    TemporaryDirectory directory;
    // The unnamed stream is closed at the end of the statement, so the bytes are in the file
    // before the storage looks at the directory.
    const auto make = [&](const std::string& name) { std::ofstream(directory.path() / name) << "{\"version\":1"; };
    // Left by kills between mkstemp and the rename.
    for (const char* name : {".Data.json.a1B2c3", ".Data.json.ZZZZZZ", ".names.json.000000"})
        make(name);
    // Anything else stays, however alike.
    const std::vector<std::string> kept
        = {".Data.json.abc12", ".Data.json.abc1234", ".Data.json.abc-12", ".bashrc.a1B2c3",
           "Data.json",        "Data.json.a1B2c3",   "notes.txt"};
    for (const std::string& name : kept)
        make(name);
    // The name fits the temporary pattern, but this is a directory: a matching name alone must not
    // get an entry removed.
    std::filesystem::create_directory(directory.path() / ".folder.json.a1B2c3");

    // Construction is the only step between filling the directory and listing it, so the
    // constructor itself has to do the cleaning.
    platform::DiskStorage storage(directory.path());

    std::vector<std::string> expected = kept;
    expected.push_back(".folder.json.a1B2c3");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listing(directory.path()), expected);
    // The name surviving is not enough: an emptied file would give end-of-file here instead of the
    // brace written by make.
    EXPECT_EQ(std::ifstream(directory.path() / "Data.json").get(), '{');
}

// What a start on `directory` logs and keeps, and whether a later ReadData
// fails, from a child process given `deadline_ms`: a start that hangs is
// killed, and the test fails instead of waiting forever.
struct Start {
    // Stays false in the default Start, which is returned when the pipe cannot be made, the child
    // is killed or exits with an error, or its answer does not parse.
    bool finished = false;
    std::vector<std::string> log;
    bool data_read = false;
    bool read_fails = false;
};

Start start_within(const std::filesystem::path& directory, int deadline_ms)
{
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipe_ends[0]);
        platform::DebugLog log;
        platform::DiskStorage storage(directory);
        platform::RandomSource random(1);
        Game game(log, storage, random);
        game.start();
        bool read_fails = false;
        // The exception is caught so that the child lives on to report it; the log is taken
        // afterwards and would also show a line added by this second read.
        try {
            game.main().ReadData();
        } catch (const std::exception&) {
            read_fails = true;
        }
        const std::string answer = nlohmann::json{
            {"log", log.take_lines()},
            {"data_read", game.initialization().data.has_value()},
            {"read_fails", read_fails}}.dump();
        // A short write makes the exit code 1, which the parent treats as an unfinished start.
        // _exit skips the exit handlers and the stdio buffers inherited from the test runner,
        // which would otherwise run and be flushed twice.
        const bool written = ::write(pipe_ends[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(pipe_ends[1]);
    std::string answer;
    // The deadline applies to each wait, not to the sum. The loop normally ends when read returns
    // 0, which needs every write end closed: the parent's own just above and the child's by its
    // exit.
    for (;;) {
        pollfd ready{pipe_ends[0], POLLIN, 0};
        if (::poll(&ready, 1, deadline_ms) != 1)
            break;
        char buffer[4096];
        const ssize_t count = ::read(pipe_ends[0], buffer, sizeof buffer);
        if (count <= 0)
            break;
        answer.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(pipe_ends[0]);
    ::kill(pid, SIGKILL);
    // A child that has already exited keeps its status until waitpid collects it, so the
    // unconditional SIGKILL changes the result only for one that is still running.
    int status = 0;
    ::waitpid(pid, &status, 0);
    // With exceptions turned off, an empty or cut answer gives a discarded value instead of
    // throwing.
    const auto json = nlohmann::json::parse(answer, nullptr, false);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || json.is_discarded())
        return {};
    return {true, json.at("log").get<std::vector<std::string>>(), json.at("data_read").get<bool>(),
            json.at("read_fails").get<bool>()};
}

TEST(DiskStorage, RefusesADataFileThatIsNoPlainFileOfASaneSize)
{
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& save)> make;
        std::string failure;  // how the one log line goes on after "error: " and the quoted path; empty: none
    };
    // Opening a FIFO without a writer blocks, and /dev/zero never ends, so either would hang a
    // reader that did not look at the kind of file first. The two size cases stand on both sides
    // of the cap: 1048577 bytes are refused, 1048576 are not.
    const Case cases[] = {
        {"a FIFO", [](const auto& save) { ASSERT_EQ(::mkfifo(save.c_str(), 0600), 0); }, " is not a regular file"},
        {"a link to /dev/zero", [](const auto& save) { std::filesystem::create_symlink("/dev/zero", save); },
         " is not a regular file"},
        {"a directory", [](const auto& save) { std::filesystem::create_directory(save); }, " is not a regular file"},
        {"one byte over 1 MB",
         [](const auto& save) { std::ofstream(save) << std::string(platform::DiskStorage::max_file_bytes + 1, ' '); },
         " is larger than 1048576 bytes"},
        // Within the cap the reader has its say; a link to a real save still plays.
        {"exactly 1 MB",
         [](const auto& save) { std::ofstream(save) << std::string(platform::DiskStorage::max_file_bytes, ' '); }, ""},
        {"a link to a save file",
         [](const auto& save) {
             std::ofstream(save.parent_path() / "elsewhere.json") << testing::small_record_file;
             std::filesystem::create_symlink(save.parent_path() / "elsewhere.json", save);
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDirectory directory;
        const std::filesystem::path save = directory.path() / "Data.json";
        c.make(save);

        const Start start = start_within(directory.path(), 10'000);

        ASSERT_TRUE(start.finished) << "the start hung or crashed";
        // The path is compared as text, so the doubled slash has to match the one in the log line.
        const std::string path = directory.path().string() + "//Data.json";
        if (c.failure.empty()) {
            // Both refusals begin with the quoted path and "is", so the absence of that text shows
            // the file passed the checks, whatever else the start logged.
            for (const std::string& line : start.log)
                EXPECT_EQ(line.find("\"" + path + "\" is"), std::string::npos) << line;
            continue;
        }
        // As with a damaged file: one line, nothing read, every later read fails.
        EXPECT_EQ(start.log, std::vector<std::string>{"error: \"" + path + "\"" + c.failure});
        EXPECT_FALSE(start.data_read);
        EXPECT_TRUE(start.read_fails);
    }
}

// Notes which folders hold a temporary file of the write while it writes.
class WatchedWriteStorage : public platform::DiskStorage {
public:
    using DiskStorage::DiskStorage;
    std::vector<std::filesystem::path> folders;  // to look in
    std::vector<std::string> seen;               // "folder/name" of every temporary file found there mid-write

protected:
    void write_all(int descriptor, std::string_view text, const std::string& path) override
    {
        for (const auto& folder : folders) {
            for (const auto& name : listing(folder)) {
                if (name.starts_with("."))
                    seen.push_back(folder.filename().string() + "/" + name.substr(0, name.size() - 6));
            }
        }
        DiskStorage::write_all(descriptor, text, path);
    }
};

// A save kept elsewhere through a link (a synced folder, say) stays a link: the write replaces the file at
// the end of the links, from a temporary file beside it, where the rename is atomic.
TEST(DiskStorage, WritesThroughALinkToItsTarget)
{
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& data, const std::filesystem::path& elsewhere)> make;
    };
    const Case cases[] = {
        {"an absolute link",
         [](const auto& data, const auto& elsewhere) {
             std::ofstream(elsewhere / "save.json") << "old";
             std::filesystem::create_symlink(elsewhere / "save.json", data / "Data.json");
         }},
        {"a relative link",
         [](const auto& data, const auto&) {
             std::ofstream(data.parent_path() / "elsewhere" / "save.json") << "old";
             std::filesystem::create_symlink("../elsewhere/save.json", data / "Data.json");
         }},
        {"a link to a link",
         [](const auto& data, const auto& elsewhere) {
             std::ofstream(elsewhere / "save.json") << "old";
             std::filesystem::create_symlink("save.json", elsewhere / "middle.json");
             std::filesystem::create_symlink(elsewhere / "middle.json", data / "Data.json");
         }},
        {"a link to no file yet",
         [](const auto& data, const auto& elsewhere) {
             std::filesystem::create_symlink(elsewhere / "save.json", data / "Data.json");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDirectory directory;
        const auto data = directory.path() / "data";
        const auto elsewhere = directory.path() / "elsewhere";
        std::filesystem::create_directories(data);
        std::filesystem::create_directories(elsewhere);
        c.make(data, elsewhere);
        WatchedWriteStorage storage(data);
        storage.folders = {data, elsewhere};

        storage.write_text(data.string() + "//Data.json", "new\n");

        EXPECT_TRUE(std::filesystem::is_symlink(data / "Data.json"));
        EXPECT_EQ(storage.read_text(data.string() + "//Data.json"), "new\n");
        EXPECT_EQ(storage.read_text((elsewhere / "save.json").string()), "new\n");
        EXPECT_EQ(storage.seen, std::vector<std::string>{"elsewhere/.save.json."});
        EXPECT_EQ(listing(data), std::vector<std::string>{"Data.json"});
    }
}

// Through a link, what is no regular file is neither replaced nor written: a FIFO stays a FIFO (and
// /dev/null would stay /dev/null).
TEST(DiskStorage, RefusesToWriteThroughALinkToWhatIsNoPlainFile)
{
    TemporaryDirectory directory;
    ASSERT_EQ(::mkfifo((directory.path() / "pipe").c_str(), 0600), 0);
    std::filesystem::create_directory(directory.path() / "folder");
    for (const char* target : {"pipe", "folder"}) {
        SCOPED_TRACE(target);
        const auto link = directory.path() / "Data.json";
        std::filesystem::remove(link);
        std::filesystem::create_symlink(directory.path() / target, link);
        platform::DiskStorage storage(directory.path());
        const std::string path = directory.path().string() + "//Data.json";
        try {
            storage.write_text(path, "new\n");
            ADD_FAILURE() << "written";
        } catch (const platform::Failure& failure) {
            EXPECT_EQ(std::string(failure.what()), "\"" + path + "\" is not a regular file");
        }
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_FALSE(std::filesystem::is_regular_file(directory.path() / target));
    }
}

// A write through a link killed before its rename leaves its temporary file beside the target: the next
// start removes it there too, and nothing else.
TEST(DiskStorage, RemovesTheLeftoversOfAWriteThroughALink)
{
    TemporaryDirectory directory;
    const auto data = directory.path() / "data";
    const auto elsewhere = directory.path() / "elsewhere";
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(elsewhere);
    std::ofstream(elsewhere / "save.json") << "old";
    std::filesystem::create_symlink(elsewhere / "save.json", data / "Data.json");
    for (const char* name : {".save.json.a1B2c3", ".save.json.abc1234", ".other.json.a1B2c3", "notes.txt"})
        std::ofstream(elsewhere / name) << "x";

    platform::DiskStorage storage(data);

    EXPECT_EQ(listing(elsewhere),
              (std::vector<std::string>{".other.json.a1B2c3", ".save.json.abc1234", "notes.txt", "save.json"}));
    EXPECT_EQ(listing(data), std::vector<std::string>{"Data.json"});
}
}
}
