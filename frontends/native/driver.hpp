// `wordmole drive`: the line protocol through which scripts and tests play the game headless.
#pragma once

#include "game/game.hpp"
#include "platform/debug_log.hpp"
#include "platform/random.hpp"
#include "platform/storage.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wordmole {

class Driver {
public:
    // Starts the game exactly as a front end does: components created, the
    // scene woken, every before-first-frame step run; no frame yet.
    Driver(std::unique_ptr<platform::Storage> storage, platform::RandomSource random);
    // The same, and with `resume` the round kept in the data directory is
    // resumed before the first frame (the round is kept either way).
    Driver(std::unique_ptr<platform::Storage> storage, platform::RandomSource random, bool resume);
    // The log's sink captures `this` and the game holds references into the
    // driver: it stays where it was made.
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Answers one command line with one line of compact JSON (no line feed);
    // an empty result for a blank or comment line, which gets no answer.
    std::string handle(std::string_view line);

    Game& game() { return *m_game; }

private:
    std::string get(std::string_view path);
    std::string state();

    std::unique_ptr<platform::Storage> m_storage;
    platform::RandomSource m_random;
    std::vector<std::string> m_log;
    platform::DebugLog m_debug_log;
    std::unique_ptr<Game> m_game;
};

// The whole `drive` subcommand: reads commands from standard input until its end.
int run_driver(int argc, char** argv);

}
