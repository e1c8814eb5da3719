// The native `wordmole` program: `drive` (headless, scriptable) and `serve` (the web build).
#include "driver.hpp"

#include <iostream>
#include <string_view>

namespace wordmole {
// Picks a subcommand from the first argument and hands it the rest of the command line; the code
// it returns becomes the program's exit code. Help and version are answered here with code 0,
// while a missing or unknown command ends with code 2. run_server is declared by hand, so this
// line must match its definition in serve.cpp.
int run_server(int argc, char** argv);
}

namespace {

constexpr std::string_view usage = "usage: wordmole <command> [options]\n"
                                   "       wordmole --help | --version\n"
                                   "\n"
                                   "A pass-the-phone party game of secret words.\n"
                                   "\n"
                                   "commands:\n"
                                   "  serve   serve the game to a browser or a phone (see: wordmole serve --help)\n"
                                   "  drive   play it headless: commands on standard input, JSON answers on standard\n"
                                   "          output (see: wordmole drive --help)\n"
                                   "\n"
                                   "options:\n"
                                   "  -h, --help  show this help\n"
                                   "  --version   show the version\n";

}

int main(int argc, char** argv)
{
    // With no argument the command is the empty string, so the comparisons below need no null
    // check; an explicit "" argument is treated the same way.
    const std::string_view command = argc > 1 ? argv[1] : "";
    // The count and the array both skip the program name and the command: `wordmole serve --lan`
    // passes on one argument, `--lan`.
    if (command == "drive")
        return wordmole::run_driver(argc - 2, argv + 2);
    if (command == "serve")
        return wordmole::run_server(argc - 2, argv + 2);
    if (command == "-h" || command == "--help") {
        std::cout << usage;
        return 0;
    }
    if (command == "--version") {
        std::cout << "wordmole " WORDMOLE_VERSION "\n";
        return 0;
    }
    if (command.empty())
        std::cerr << usage;
    else if (command.starts_with('-'))
        std::cerr << "wordmole: unknown option \"" << command << "\"\ntry: wordmole --help\n";
    else
        std::cerr << "wordmole: unknown command \"" << command << "\" (the commands are serve and drive)\n"
                  << "try: wordmole --help\n";
    return 2;
}
