// The headless test fixture.
#include "support/test_game.hpp"

#include "platform/element.hpp"
#include "platform/failure.hpp"

#include <atomic>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace wordmole::testing {

// Runs a whole game without a screen, on a temporary directory of its own, and lets tests act on
// it through the names of scene elements. The factories pass their choices to one private
// constructor; fresh and with_save_file then start the game, while with_scene leaves starting to
// the test. Typing, choosing and pressing go through element(), so a misspelt name throws instead
// of passing unnoticed.
std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_file(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

TemporaryDirectory::TemporaryDirectory()
{
    static std::atomic<int> counter = 0;
    // The process id keeps test programs running side by side apart, and the counter separates
    // directories within one process. Process ids get reused, hence the removal of leftovers
    // before creating.
    m_path = std::filesystem::temp_directory_path()
        / ("wordmole-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
}

TemporaryDirectory::~TemporaryDirectory()
{
    // The error_code overload reports failure without throwing a filesystem error; an exception
    // leaving a destructor would end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

TestGame::TestGame(std::optional<std::string_view> scene_json, std::uint64_t seed, std::string_view save_file)
    : m_storage(std::make_unique<platform::DiskStorage>(m_directory.path()))
    , m_random(seed)
{
    // Written before the game is built, so the record is in place when it starts. An empty
    // save_file creates no Data.json here.
    if (!save_file.empty())
        std::ofstream(save_path(), std::ios::binary) << save_file;
    m_game = scene_json ? std::make_unique<Game>(m_log, *m_storage, m_random, *scene_json)
                        : std::make_unique<Game>(m_log, *m_storage, m_random);
}

std::unique_ptr<TestGame> TestGame::fresh(std::uint64_t seed)
{
    std::unique_ptr<TestGame> result(new TestGame(std::nullopt, seed, {}));
    result->game().start();
    return result;
}

std::unique_ptr<TestGame> TestGame::with_save_file(std::string_view save_file, std::uint64_t seed)
{
    std::unique_ptr<TestGame> result(new TestGame(std::nullopt, seed, save_file));
    result->game().start();
    return result;
}

std::unique_ptr<TestGame> TestGame::with_scene(std::string_view scene_json, std::uint64_t seed)
{
    return std::unique_ptr<TestGame>(new TestGame(scene_json, seed, {}));
}

platform::Element& TestGame::element(std::string_view name)
{
    platform::Element* found = m_game->scene().find(name);
    if (!found)
        throw platform::Failure("test scene has no \"" + std::string(name) + "\"");
    return *found;
}

void TestGame::frames(int count)
{
    for (int i = 0; i < count; ++i)
        m_game->frame();
}

void TestGame::type(std::string_view field, std::string text)
{
    element(field).set_text(std::move(text));
}

void TestGame::choose(std::string_view caption)
{
    element("Dropdown_puzzle").set_text(std::string(caption));
}

bool TestGame::press(std::string_view button)
{
    // Any outcome other than Ran counts as false.
    return m_game->press(element(button)) == platform::FrameLoop::Pressed::Ran;
}

std::vector<std::string> TestGame::log()
{
    return m_log.take_lines();
}

std::string TestGame::save_path() const
{
    return m_storage->data_path() + "//Data.json";
}

std::string TestGame::save_file() const
{
    std::ifstream file(save_path(), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}
