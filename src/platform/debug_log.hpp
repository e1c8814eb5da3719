// The debug log: fixed lines for developers, never shown to players.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class DebugLog {
public:
    using Sink = std::function<void(std::string_view line)>;

    // Every line goes to `sink` as it is written.
    explicit DebugLog(Sink sink) : m_sink(std::move(sink)) {}

    // A log that keeps its lines in memory, for tests and the driver.
    DebugLog() : m_sink([this](std::string_view line) { m_lines.emplace_back(line); }) {}

    // The sink of the kept-lines log captures `this`: a copy or a move would
    // keep writing into the original.
    DebugLog(const DebugLog&) = delete;
    DebugLog& operator=(const DebugLog&) = delete;

    void write(std::string_view line) { m_sink(line); }

    // The lines kept since the last call (only for a log made without a sink).
    std::vector<std::string> take_lines() { return std::exchange(m_lines, {}); }

private:
    Sink m_sink;
    std::vector<std::string> m_lines;
};

// Runs `work` as one step: a failure inside it (a platform Failure or any
// standard exception, such as a checked .at()) is written to `log` as
// "error: <what failed>" and goes no further.
template<class Work>
void guarded(DebugLog& log, Work&& work)
{
    try {
        work();
    } catch (const std::exception& failure) {
        log.write(std::string("error: ") + failure.what());
    }
}

}
