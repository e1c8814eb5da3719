// A whole table session through the driver, answered exactly as recorded: every
// answer line and the save file's bytes at the end.
#include "driver.hpp"

#include "support/test_game.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string read_path(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        ADD_FAILURE() << "cannot read " << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One of the recorded files beside the script.
std::string read(const std::string& name)
{
    return read_path(std::filesystem::path(WORDMOLE_TEST_DATA) / name);
}

}

TEST(Session, AnswersEveryLineAsRecorded)
{
    wordmole::testing::TemporaryDirectory directory;
    wordmole::Driver driver(std::make_unique<platform::DiskStorage>(directory.path()), platform::RandomSource(7));
    std::istringstream script(read("table_session.txt"));
    std::istringstream expected(read("table_session.expected"));
    std::string line;
    std::string answer;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        const std::string got = driver.handle(line);
        if (got.empty())
            continue;
        ASSERT_TRUE(std::getline(expected, answer)) << "no answer recorded for line " << number;
        EXPECT_EQ(got, answer) << "line " << number << ": " << line;
    }
    EXPECT_FALSE(std::getline(expected, answer)) << "recorded answers left over";
    EXPECT_EQ(read_path(directory.path() / "Data.json"), read("table_session.Data.json"));
}
