// The `drive` subcommand: options, then one answer line per command line.
#include "driver.hpp"

#include "platform/parse_int.hpp"

#include <iostream>
#include <optional>

namespace wordmole {

int run_driver(int argc, char** argv)
{
    std::optional<std::filesystem::path> data_dir;
    std::optional<std::uint64_t> seed;
    bool resume = false;
    for (int i = 0; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--data-dir" && i + 1 < argc) {
            data_dir = argv[++i];
        } else if (option == "--seed" && i + 1 < argc) {
            seed = platform::parse_whole<std::uint64_t>(argv[++i]);
            if (!seed) {
                std::cerr << "wordmole drive: --seed needs a non-negative integer\n";
                return 2;
            }
        } else if (option == "--resume") {
            resume = true;
        } else {
            std::cerr << "usage: wordmole drive [--data-dir DIR] [--seed N] [--resume]\n";
            return 2;
        }
    }
    try {
        auto storage = std::make_unique<platform::DiskStorage>(data_dir.value_or(platform::default_data_directory()));
        Driver driver(std::move(storage),
                      seed ? platform::RandomSource(*seed) : platform::RandomSource::from_entropy(), resume);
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
