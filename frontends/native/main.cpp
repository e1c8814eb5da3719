// The native `wordmole` program: `drive` (headless, scriptable) and `serve` (the web build).
#include "driver.hpp"

#include <iostream>
#include <string_view>

namespace wordmole {
int run_server(int argc, char** argv);
}

int main(int argc, char** argv)
{
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (command == "drive")
        return wordmole::run_driver(argc - 2, argv + 2);
    if (command == "serve")
        return wordmole::run_server(argc - 2, argv + 2);
    std::cerr << "usage: wordmole drive [--data-dir DIR] [--seed N] [--resume]\n"
                 "       wordmole serve [--port N] [--lan] [--root DIR]\n";
    return 2;
}
