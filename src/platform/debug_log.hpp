// The debug log: fixed lines for developers, never shown to players.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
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

namespace detail {

// Runs the work a guard holds and answers 0, so that the guard's call of it has a result (see guarded()).
template<class Work>
int run_guarded_work(void* work)
{
    (*static_cast<Work*>(work))();
    return 0;
}

}

// Runs `work` as one step: a failure inside it (a platform Failure or any
// standard exception, such as a checked .at()) is written to `log` as
// "error: <what failed>" and goes no further.
template<class Work>
void guarded(DebugLog& log, Work&& work)
{
    using Held = std::remove_reference_t<Work>;
    // The work is a virtual step, a kept call or a std::function, called
    // through the function table. WebKit's wasm interpreter (where every
    // function runs first) skips this frame's catch for an exception that
    // leaves such a call when the call has no result, so the failure would
    // pass every guard. Through a pointer it cannot see past, to a function
    // that answers a value, the engine unwinds into the catch.
    int (*volatile run)(void*) = &detail::run_guarded_work<Held>;
    try {
        run(const_cast<void*>(static_cast<const void*>(std::addressof(work))));
    } catch (const std::exception& failure) {
        log.write(std::string("error: ") + failure.what());
    }
}

}
