// Fuzzes the driver's command reader: any lines get one JSON answer each and never stop the driver.
#include "driver.hpp"
#include "platform/parse_int.hpp"
#include "support/memory_storage.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Frames are cheap but not free: a line may ask for a million. The fuzzer's
// budget per input is capped here, so a long `frames` never reads as a hang.
constexpr int max_frames_per_line = 32;
constexpr int max_frames_per_input = 512;

// `frames N` with a valid N above what is left becomes `frames <left>`;
// every other line goes to the driver as it is.
std::string bounded(std::string_view line, int& frames_left)
{
    std::string_view trimmed = line;
    if (trimmed.ends_with('\r'))
        trimmed.remove_suffix(1);
    if (!trimmed.starts_with("frames "))
        return std::string(line);
    const std::string_view count_text = trimmed.substr(7);
    std::optional<long long> count = platform::parse_whole<long long>(count_text);
    if (!count || *count < 0)
        return std::string(line);
    const int allowed = std::min(max_frames_per_line, frames_left);
    if (*count > allowed)
        *count = allowed;
    frames_left -= static_cast<int>(*count);
    return "frames " + std::to_string(*count);
}

[[noreturn]] void fail(std::string_view what, std::string_view line, std::string_view answer)
{
    std::fprintf(stderr, "%.*s\n  line:   %.*s\n  answer: %.*s\n", int(what.size()), what.data(), int(line.size()),
                 line.data(), int(answer.size()), answer.data());
    std::abort();
}

bool ignored(std::string_view line)
{
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    return line.empty() || line.starts_with('#');
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    wordmole::Driver driver(std::make_unique<wordmole::testing::MemoryStorage>(), platform::RandomSource(1));
    int frames_left = max_frames_per_input;
    while (!input.empty()) {
        const auto feed = input.find('\n');
        const std::string line = bounded(input.substr(0, feed), frames_left);
        input = feed == std::string_view::npos ? std::string_view() : input.substr(feed + 1);

        const std::string answer = driver.handle(line);
        if (ignored(line)) {
            if (!answer.empty())
                fail("a blank or comment line got an answer", line, answer);
            continue;
        }
        if (answer.empty() || answer.find('\n') != std::string::npos)
            fail("a command line did not get exactly one answer line", line, answer);
        const auto parsed = nlohmann::json::parse(answer, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object() || parsed.empty())
            fail("the answer is not a JSON object", line, answer);
    }
    return 0;
}
