// The native `wordmole` program: `drive` (headless, scriptable) and `serve` (the web build).
#include "driver.hpp"
#include "options.hpp"

#include <iostream>
#include <string_view>

namespace wordmole {
// Picks the command named on the command line and turns its result into the exit code. The
// program's own options are read first, up to the first operand; that operand selects a function,
// which gets the rest of the arguments and parses them with its own options. Help for a command
// goes the same way, by running it with a made-up --help.
int run_server(int argc, char** argv);
}

namespace {

constexpr std::string_view usage = "usage: wordmole [options] <command> [command options]\n"
                                   "       wordmole help [<command>]\n"
                                   "\n"
                                   "A pass-the-phone party game of secret words.\n"
                                   "\n"
                                   "commands:\n"
                                   "  serve   serve the game to a browser or a phone (see: wordmole help serve)\n"
                                   "  drive   play it headless: commands on standard input, JSON answers on standard\n"
                                   "          output (see: wordmole help drive)\n"
                                   "  help    show this help, or a command's\n"
                                   "\n"
                                   "options:\n"
                                   "  -h, --help     show this help\n"
                                   "  -V, --version  show the version\n";

using Command = int (*)(int, char**);

Command find_command(std::string_view name)
{
    // Exact match only: long options may be shortened, command names may not. Null tells the
    // caller to report the name.
    if (name == "drive")
        return wordmole::run_driver;
    if (name == "serve")
        return wordmole::run_server;
    return nullptr;
}

int unknown_command(std::string_view name)
{
    std::cerr << "wordmole: unknown command \"" << name << "\" (the commands are serve, drive and help)\n"
              << "try: wordmole --help\n";
    return 2;
}
}

int main(int argc, char** argv)
{
    // Options::next() returns an index into kinds, so both lists must keep the same order.
    enum { help_option, version_option };
    static constexpr wordmole::OptionKind kinds[] = {{"help", 'h', false}, {"version", 'V', false}};
    wordmole::Options options("", argc, argv, kinds, true);
    for (int option; (option = options.next()) != wordmole::Options::end;) {
        switch (option) {
        case help_option:
            std::cout << usage;
            return 0;
        case version_option:
            std::cout << "wordmole " WORDMOLE_VERSION "\n";
            return 0;
        // Options::failed lands here, its error already printed by next().
        default:
            return 2;
        }
    }
    const auto operands = options.operands();
    if (operands.empty()) {
        // Asked-for help goes to stdout with 0; a missing command is a usage error, so stderr and
        // 2.
        std::cerr << usage;
        return 2;
    }
    // The command's arguments start with its own name, as a program's do.
    char** command_argv = argv + (argc - static_cast<int>(operands.size()));
    // For "wordmole serve -p 80", argc is 4 with 3 operands: command_argv is argv + 1 and
    // command_argc 3.
    const int command_argc = static_cast<int>(operands.size());
    if (operands.front() == "help") {
        if (command_argc == 1) {
            std::cout << usage;
            return 0;
        }
        const Command command = find_command(command_argv[1]);
        // An unknown name is reported ahead of a surplus argument.
        if (!command || command_argc > 2)
            return command ? options.fail("help takes one command") : unknown_command(command_argv[1]);
        // A writable array, since argv elements are char* and a string literal is const.
        char help[] = "--help";
        char* help_argv[] = {command_argv[1], help, nullptr};
        return command(2, help_argv);
    }
    if (const Command command = find_command(operands.front()))
        return command(command_argc, command_argv);
    return unknown_command(operands.front());
}
