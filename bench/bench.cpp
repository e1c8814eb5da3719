// Timings of a frame, a layout, the save file's operations and the commands that save, each against the bare durable write.
//
// The floor is what any save must cost: the same bytes written with the same
// durability steps DiskStorage takes (a temporary file in the same directory,
// write, fsync, rename, fsync of the directory). Every figure is printed in
// microseconds and as a multiple of that floor, measured in the same run.
#include "flow/button.hpp"
#include "flow/main.hpp"
#include "flow/screens.hpp"
#include "flow/text_control.hpp"
#include "game/game.hpp"
#include "party/scores.hpp"
#include "platform/debug_log.hpp"
#include "platform/element.hpp"
#include "platform/failure.hpp"
#include "platform/json.hpp"
#include "platform/random.hpp"
#include "platform/scene.hpp"
#include "platform/storage.hpp"
#include "round/temporality.hpp"
#include "support/memory_storage.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A started game on a data directory of its own, removed afterwards.
class Session {
public:
    Session()
        : m_directory(make_directory())
        , m_log([](std::string_view) {})
        , m_storage(m_directory)
        , m_random(1)
        , m_game(m_log, m_storage, m_random)
    {
        m_game.start();
        frames(2);
    }
    ~Session()
    {
        std::error_code ignored;
        fs::remove_all(m_directory, ignored);
    }

    wordmole::Game& game() { return m_game; }
    wordmole::Main& main() { return m_game.main(); }
    std::string save_path() const { return (m_directory / "Data.json").string(); }
    const fs::path& directory() const { return m_directory; }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            m_game.frame();
    }
    platform::Element& element(std::string_view name)
    {
        platform::Element* found = m_game.scene().find(name);
        if (!found)
            throw platform::Failure("no element " + std::string(name));
        return *found;
    }
    // The 45 rows of custom list 1 open in the editor, every field filled.
    void fill_editor()
    {
        m_game.call("goToCustom");
        frames(2);
        m_game.call("goToCustoming", &element("Button_custom1"));
        frames(2);
        platform::Element& rows = element("Object_customing").child(1).child(0);
        for (int row = 0; row < rows.child_count(); ++row) {
            rows.child(row).child(0).set_text("玫瑰" + std::to_string(row));
            rows.child(row).child(1).set_text("百合" + std::to_string(row));
        }
    }

private:
    static fs::path make_directory()
    {
        std::string pattern = (fs::temp_directory_path() / "wordmole-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw platform::Failure("cannot create a directory for the benchmark");
        return pattern;
    }

    fs::path m_directory;
    platform::DebugLog m_log;
    platform::DiskStorage m_storage;
    platform::RandomSource m_random;
    wordmole::Game m_game;
};

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void check(bool ok, const char* what)
{
    if (!ok)
        throw platform::Failure(std::string(what) + ": " + std::strerror(errno));
}

// The durable write on its own, step for step as DiskStorage does it.
void durable_write(const fs::path& directory, const std::string& path, const std::string& text)
{
    std::string temporary = (directory / ".Data.json.XXXXXX").string();
    const int file = ::mkstemp(temporary.data());
    check(file >= 0, "mkstemp");
    check(::write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size()), "write");
    check(::fsync(file) == 0, "fsync");
    check(::close(file) == 0, "close");
    check(::rename(temporary.c_str(), path.c_str()) == 0, "rename");
    const int folder = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    check(folder >= 0 && ::fsync(folder) == 0, "fsync of the directory");
    ::close(folder);
}

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Runs `operation` as the timed part of every iteration. When `saves` is not
// zero, each iteration is followed, untimed, by that many bare durable writes
// of the bytes the operation left in Data.json: the paired floor, so that the
// disk's moods hit both alike. A stray slow fsync is common on a busy disk,
// so the counters are medians over the iterations: `us` the operation,
// `floor_us` one save's floor, `x_floor` the operation over that floor.
template<class Operation>
void measure(benchmark::State& state, Session& session, int saves, Operation operation)
{
    std::vector<double> timed;
    std::vector<double> floors;
    std::vector<double> ratios;
    for (auto _ : state) {
        const auto start = Clock::now();
        operation();
        const double elapsed = seconds_since(start);
        state.SetIterationTime(elapsed);
        timed.push_back(elapsed);
        if (saves == 0)
            continue;
        const std::string text = read_file(session.save_path());
        const auto floor_start = Clock::now();
        for (int i = 0; i < saves; ++i)
            durable_write(session.directory(), session.save_path(), text);
        const double floor = seconds_since(floor_start) / saves;
        floors.push_back(floor);
        ratios.push_back(elapsed / floor);
    }
    state.counters["us"] = benchmark::Counter(median(timed) * 1e6);
    if (saves > 0) {
        state.counters["floor_us"] = benchmark::Counter(median(floors) * 1e6);
        state.counters["x_floor"] = benchmark::Counter(median(ratios));
        state.counters["saves"] = benchmark::Counter(saves);
    }
}

void SaveFloor(benchmark::State& state)
{
    Session session;
    const std::string text = read_file(session.save_path());
    measure(state, session, 0, [&] { durable_write(session.directory(), session.save_path(), text); });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void FrameWithNothingPending(benchmark::State& state)
{
    Session session;
    measure(state, session, 0, [&] { session.game().frame(); });
}

// A decided round of 99 players on the discussion screen: the seat list is
// written afresh in every frame.
void FrameDecidedRoundOf99(benchmark::State& state)
{
    Session session;
    session.element("InputField_people").set_text("89");
    session.element("InputField_spy").set_text("5");
    session.element("InputField_whiteboard").set_text("5");
    session.element("InputField_customPeople").set_text("玫瑰");
    session.element("InputField_customSpy").set_text("百合");
    session.game().call("Startgame");
    session.main().control = "discuss";
    session.frames(2);
    session.game().round().stopGame = true;
    measure(state, session, 0, [&] { session.game().frame(); });
}

// What a verdict weighs before it scores: every side's chance and the points, for the largest deal.
void WinPointsOf99Seats(benchmark::State& state)
{
    Session session;
    measure(state, session, 0, [] { benchmark::DoNotOptimize(wordmole::win_points({34, 33, 32}, 0.5)); });
}

void Layout(benchmark::State& state)
{
    Session session;
    std::vector<std::string> screens;
    for (int screen = 0; screen < wordmole::ScreenCount; ++screen)
        screens.push_back(wordmole::shown_form(static_cast<wordmole::Screen>(screen)));
    wordmole::TextControl& text_control = session.game().text_control();
    std::size_t screen = 0;
    measure(state, session, 0, [&] {
        text_control.control = screens[screen];
        screen = (screen + 1) % screens.size();
        text_control.update();
    });
}

// The part of start-up that the scene table's form decides: the tree built from it.
void SceneFromTable(benchmark::State& state)
{
    Session session;
    platform::DebugLog log([](std::string_view) {});
    wordmole::testing::MemoryStorage storage;
    platform::RandomSource random(1);
    measure(state, session, 0, [&] {
        platform::Scene scene(wordmole::scene_table(), log, storage, random);
        benchmark::DoNotOptimize(&scene);
    });
}

void ReadData(benchmark::State& state)
{
    Session session;
    measure(state, session, 0, [&] { benchmark::DoNotOptimize(session.main().ReadData()); });
}

void SaveDataRemoval(benchmark::State& state)
{
    Session session;
    measure(state, session, 1, [&] { session.main().SaveData("default_1", 0); });
}

void SaveDataCustomPair(benchmark::State& state)
{
    Session session;
    measure(state, session, 1, [&] { session.main().SaveData("custom1", 0, "玫瑰", "百合"); });
}

// The same on a file where a custom word holds a quote: the writer escapes
// it, and the reader must still take its one-pass path.
void SaveDataCustomPairEscapedFile(benchmark::State& state)
{
    Session session;
    session.main().SaveData("custom1", 2, "\"引號\"", "a\\b");
    measure(state, session, 1, [&] { session.main().SaveData("custom1", 0, "玫瑰", "百合"); });
}

void SaveDataLanguage(benchmark::State& state)
{
    Session session;
    measure(state, session, 1, [&] { session.main().SaveData("Chinese"); });
}

void StartgameBuiltInList(benchmark::State& state)
{
    Session session;
    session.element("InputField_people").set_text("4");
    session.element("InputField_spy").set_text("1");
    session.element("InputField_whiteboard").set_text("1");
    session.element("Dropdown_puzzle").set_text("謎組一");
    measure(state, session, 2, [&] { session.game().call("Startgame"); });
}

void GetCustom45Rows(benchmark::State& state)
{
    Session session;
    session.fill_editor();
    measure(state, session, 45, [&] { session.game().call("getCustom"); });
}

// Numbers with a fraction read and written back: a thousand doubles of any size, and a thousand as the
// page's colours and positions hold them (floats, small).
void NumbersReadAndWritten(benchmark::State& state)
{
    Session session;
    std::mt19937_64 bits(5);
    platform::Json numbers = platform::Json::array();
    for (int i = 0; i < 1000; ++i) {
        const std::uint64_t pattern = bits();
        double value = 0;
        std::memcpy(&value, &pattern, sizeof value);
        numbers.push_back(std::isfinite(value) ? value : 0.5);
        numbers.push_back(static_cast<double>(static_cast<float>(pattern % 100000) / 977.0f));
    }
    const std::string text = numbers.dump();
    measure(state, session, 0, [&] { benchmark::DoNotOptimize(platform::Json::parse(text).dump()); });
}

// The console table, then one line per figure in microseconds with its
// multiple of the floor of one save: the paired floor where the operation
// saves, the SaveFloor figure of this run for the others.
class FloorReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so a saved report stays plain text.
    FloorReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            Result result;
            result.name = run.run_name.function_name;
            result.microseconds = run.GetAdjustedRealTime() * 1e6 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (const auto floor = run.counters.find("floor_us"); floor != run.counters.end())
                result.paired_floor = floor->second.value;
            if (const auto us = run.counters.find("us"); us != run.counters.end())
                result.microseconds = us->second.value;
            if (const auto ratio = run.counters.find("x_floor"); ratio != run.counters.end())
                result.ratio = ratio->second.value;
            if (const auto saves = run.counters.find("saves"); saves != run.counters.end())
                result.saves = static_cast<int>(saves->second.value);
            m_results.push_back(result);
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // With --benchmark_repetitions every figure is the median of the repetitions.
        std::vector<std::string> names;
        for (const Result& result : m_results) {
            if (std::find(names.begin(), names.end(), result.name) == names.end())
                names.push_back(result.name);
        }
        const auto median_of = [&](const std::string& name, auto value) {
            std::vector<double> values;
            for (const Result& result : m_results) {
                if (result.name == name)
                    values.push_back(value(result));
            }
            return median(values);
        };
        const double floor = median_of("SaveFloor", [](const Result& r) { return r.microseconds; });
        std::printf("\n%-30s %13s %11s %9s %6s %15s\n", "operation", "microseconds", "floor (us)", "x floor", "saves",
                    "x floor a save");
        for (const std::string& name : names) {
            const Result* first = nullptr;
            for (const Result& result : m_results) {
                if (result.name == name && !first)
                    first = &result;
            }
            const double microseconds = median_of(name, [](const Result& r) { return r.microseconds; });
            const bool paired = first->paired_floor > 0;
            const double against = paired ? median_of(name, [](const Result& r) { return r.paired_floor; }) : floor;
            const double ratio
                = paired ? median_of(name, [](const Result& r) { return r.ratio; }) : microseconds / floor;
            std::printf("%-30s %13.2f %11.2f %9.3f", name.c_str(), microseconds, against, ratio);
            if (first->saves > 0)
                std::printf(" %6d %15.3f\n", first->saves, ratio / first->saves);
            else
                std::printf("\n");
        }
        std::printf("\nfloor: the same bytes written with the save's durability steps; paired with each\n"
                    "saving operation (measured right after it), SaveFloor's own figure for the others.\n");
        std::fflush(stdout);
    }

private:
    struct Result {
        std::string name;
        double microseconds = 0;
        double paired_floor = 0;
        double ratio = 0;
        int saves = 0;
    };
    std::vector<Result> m_results;
};

}

// Wall-clock time throughout, taken by hand: a save spends most of it
// waiting for the disk, and the paired floor must stay out of the timing.
BENCHMARK(SaveFloor)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameWithNothingPending)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameDecidedRoundOf99)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(WinPointsOf99Seats)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Layout)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(SceneFromTable)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadData)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(SaveDataRemoval)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(SaveDataCustomPair)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(SaveDataCustomPairEscapedFile)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(SaveDataLanguage)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(StartgameBuiltInList)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(GetCustom45Rows)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(NumbersReadAndWritten)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    FloorReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
