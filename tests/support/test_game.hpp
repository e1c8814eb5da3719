// A whole game, headless, in a fresh temporary data directory: the fixture most tests start from.
#pragma once

#include "flow/main.hpp"
#include "game/game.hpp"
#include "platform/debug_log.hpp"
#include "platform/random.hpp"
#include "platform/storage.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wordmole::testing {

// A directory under the system's temporary directory, removed with the object.
class TemporaryDirectory {
public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// A file's whole text, as bytes ("" when it cannot be read), and a file written with exactly `text`.
std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& text);

class TestGame {
public:
    // A game on a new, empty data directory, seeded with `seed`, started (woken
    // and before-first-frame steps run) but no frame run yet.
    static std::unique_ptr<TestGame> fresh(std::uint64_t seed = 1);
    // The same, on a data directory that already holds `save_file` as Data.json.
    static std::unique_ptr<TestGame> with_save_file(std::string_view save_file, std::uint64_t seed = 1);
    // A game on a scene of the test's own, not started.
    static std::unique_ptr<TestGame> with_scene(std::string_view scene_json, std::uint64_t seed = 1);

    Game& game() { return *m_game; }
    platform::Element& element(std::string_view name);
    // The editor's row `r` (its two fields are the row's children 0 and 1).
    platform::Element& editor_row(int r) { return element("Object_customing").child(1).child(0).child(r); }
    void frames(int count);
    // Frames until the pending screen request is the current screen and laid out.
    void settle() { frames(Main::promotion_steps); }
    void type(std::string_view field, std::string text);
    void choose(std::string_view caption);
    // A tap; false when the button is not on screen.
    bool press(std::string_view button);
    // A tap as the page sends it, at `ms` on the page's clock, through the tap filter.
    TapOutcome tap(std::string_view button, std::int64_t ms) { return m_game->tap(element(button), ms); }
    // Every log line since the last call.
    std::vector<std::string> log();

    std::string save_path() const;
    std::string save_file() const;

private:
    // No scene text: the built-in scene table, as the game starts.
    TestGame(std::optional<std::string_view> scene_json, std::uint64_t seed, std::string_view save_file);

    TemporaryDirectory m_directory;
    platform::DebugLog m_log;
    std::unique_ptr<platform::DiskStorage> m_storage;
    platform::RandomSource m_random;
    std::unique_ptr<Game> m_game;
};

}
