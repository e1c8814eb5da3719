// The `drive` subcommand: options, then one answer line per command line.
#include "driver.hpp"

#include "platform/failure.hpp"

#include <charconv>
#include <iostream>
#include <optional>

namespace wordmole {

int run_driver(int argc, char** argv)
{
    std::optional<std::filesystem::path> data_dir;
    std::optional<std::uint64_t> seed;
    for (int i = 0; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--data-dir" && i + 1 < argc) {
            data_dir = argv[++i];
        } else if (option == "--seed" && i + 1 < argc) {
            const std::string_view text = argv[++i];
            std::uint64_t value = 0;
            const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (text.empty() || failed != std::errc{} || end != text.data() + text.size()) {
                std::cerr << "wordmole drive: --seed needs a non-negative integer\n";
                return 2;
            }
            seed = value;
        } else {
            std::cerr << "usage: wordmole drive [--data-dir DIR] [--seed N]\n";
            return 2;
        }
    }
    try {
        auto storage = std::make_unique<platform::DiskStorage>(data_dir.value_or(platform::default_data_directory()));
        Driver driver(std::move(storage), seed ? platform::RandomSource(*seed) : platform::RandomSource::from_entropy());
        std::string line;
        while (std::getline(std::cin, line)) {
            const std::string answer = driver.handle(line);
            if (!answer.empty())
                std::cout << answer << std::endl;  // flushed at once: scripts talk line by line
        }
    } catch (const std::exception& failure) {
        std::cerr << "wordmole drive: " << failure.what() << '\n';
        return 1;
    }
    return 0;
}

}
