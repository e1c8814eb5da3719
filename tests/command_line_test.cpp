// The `wordmole` program's command line, run as a shell runs it: what each call prints where, and its exit code.
#include "support/child_process.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Outcome = wordmole::testing::ProgramRun;

// Runs the program with `arguments`, standard input empty; one that has not ended in 10 s is killed.
Outcome run(const std::vector<std::string>& arguments)
{
    const Outcome result
        = wordmole::testing::run_program(WORDMOLE_PROGRAM, arguments, wordmole::testing::seconds_from_now(10));
    EXPECT_FALSE(result.timed_out) << "still running after 10 s";
    return result;
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(CommandLine, HelpAndVersionGoToStandardOutput)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string shown;
    };
    const Case cases[] = {
        {{"--help"}, "usage: wordmole [options] <command>"},
        {{"-h"}, "usage: wordmole [options] <command>"},
        {{"help"}, "usage: wordmole [options] <command>"},
        {{"--version"}, "wordmole " WORDMOLE_VERSION "\n"},
        {{"-V"}, "wordmole " WORDMOLE_VERSION "\n"},
        {{"--vers"}, "wordmole " WORDMOLE_VERSION "\n"},
        {{"help", "serve"}, "usage: wordmole serve"},
        {{"--", "serve", "--he"}, "usage: wordmole serve"},
        {{"serve", "--help"}, "usage: wordmole serve"},
        {{"serve", "--port", "1", "-h"}, "usage: wordmole serve"},
        // The driver's help names its commands as well as its options.
        {{"drive", "--help"}, "  get PATH "},
        {{"drive", "-h"}, "  tap PATH MS "},
        {{"help", "drive"}, "  tap PATH MS "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + c.arguments.back());
        const Outcome result = run(c.arguments);
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_TRUE(contains(result.out, c.shown)) << result.out;
        EXPECT_EQ(result.err, "");
    }
}

TEST(CommandLine, AWrongCallNamesWhatIsWrongOnStandardErrorWithExitCode2)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string error;  // the first line of stderr
    };
    const Case cases[] = {
        {{"play"}, "wordmole: unknown command \"play\" (the commands are serve, drive and help)\n"},
        {{"help", "play"}, "wordmole: unknown command \"play\" (the commands are serve, drive and help)\n"},
        {{"--verbose"}, "wordmole: unknown option \"--verbose\"\n"},
        // The program's options stand before the command: -p is serve's.
        {{"-p", "80", "serve"}, "wordmole: unknown option \"-p\"\n"},
        {{"serve", "--prot", "80"}, "wordmole serve: unknown option \"--prot\"\n"},
        {{"serve", "--prot=80"}, "wordmole serve: unknown option \"--prot\"\n"},
        {{"serve", "-x"}, "wordmole serve: unknown option \"-x\"\n"},
        {{"serve", "--lan=yes"}, "wordmole serve: --lan takes no value\n"},
        {{"serve", "extra"}, "wordmole serve: unexpected argument \"extra\"\n"},
        {{"serve", "--", "--lan"}, "wordmole serve: unexpected argument \"--lan\"\n"},
        {{"serve", "--port"}, "wordmole serve: --port needs a value\n"},
        {{"serve", "-p"}, "wordmole serve: --port needs a value\n"},
        {{"serve", "-p70000"}, "wordmole serve: bad port \"70000\" (a number from 0 to 65535)\n"},
        {{"serve", "--port=http"}, "wordmole serve: bad port \"http\" (a number from 0 to 65535)\n"},
        {{"serve", "--port", "65536"}, "wordmole serve: bad port \"65536\" (a number from 0 to 65535)\n"},
        // 0 would be no cap at all to the HTTP library.
        {{"serve", "--max-per-address", "0"},
         "wordmole serve: bad --max-per-address \"0\" (a number from 1 to 1024)\n"},
        {{"serve", "--max-per-address=1025"},
         "wordmole serve: bad --max-per-address \"1025\" (a number from 1 to 1024)\n"},
        {{"drive", "--seed=-1"}, "wordmole drive: --seed needs a non-negative integer, not \"-1\"\n"},
        {{"drive", "--data-dir"}, "wordmole drive: --data-dir needs a value\n"},
        {{"drive", "--res=1"}, "wordmole drive: --resume takes no value\n"},
        {{"drive", "--seed", "1", "extra"}, "wordmole drive: unexpected argument \"extra\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const Outcome result = run(c.arguments);
        EXPECT_EQ(result.exit_code, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.substr(0, result.err.find('\n') + 1), c.error);
    }
}

TEST(CommandLine, NoCommandPrintsTheUsageAsAnError)
{
    const Outcome result = run({});
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(contains(result.err, "usage: wordmole [options] <command>"));
}

// Every way of writing --port and --root reaches the server as the spaced long
// forms do: it serves the given folder on the given port (here a folder without
// a build, so it stops before listening and says which folder it looked in).
TEST(CommandLine, EveryFormOfAnOptionGivesItsValue)
{
    const std::vector<std::string> forms[] = {
        {"serve", "--port", "0", "--root", "/nonexistent/site"},
        {"serve", "--port=0", "--root=/nonexistent/site"},
        {"serve", "-p", "0", "--ro", "/nonexistent/site"},
        {"serve", "--root=/nonexistent/site", "-p0"},
        {"serve", "--max", "8", "--po=0", "--r", "/nonexistent/site", "--"},
    };
    for (const auto& arguments : forms) {
        SCOPED_TRACE(arguments[1] + " " + arguments[2]);
        const Outcome result = run(arguments);
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_TRUE(contains(result.err, "no web build in /nonexistent/site")) << result.err;
    }
}

}
