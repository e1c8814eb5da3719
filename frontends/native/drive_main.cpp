// The `drive` subcommand: options, then one answer line per command line.
#include "driver.hpp"

#include "options.hpp"
#include "platform/parse_int.hpp"

#include <iostream>
#include <optional>

namespace wordmole {

namespace {

// Adjacent literals join into one string when compiled, so every line has to carry its own \n. The
// verbs listed here are matched by name in Driver::handle, so renaming a command means changing
// both places.
constexpr std::string_view usage = "usage: wordmole drive [--data-dir DIR] [--seed N] [--resume]\n"
                                   "\n"
                                   "Plays the game headless: reads one command per line on standard input and\n"
                                   "answers each with one line of JSON on standard output, until end of input.\n"
                                   "A blank line or one starting with # is skipped.\n"
                                   "\n"
                                   "options:\n"
                                   "  --data-dir DIR  the save folder (default: $WORDMOLE_DATA_DIR, else\n"
                                   "                  $XDG_DATA_HOME/wordmole, else ~/.local/share/wordmole)\n"
                                   "  --seed N        draw the same deals for the same commands\n"
                                   "  --resume        come back to the round kept in the save folder\n"
                                   "  -h, --help      show this help\n"
                                   "\n"
                                   "commands:\n"
                                   "  frames N             run N frames\n"
                                   "  press PATH           a press on the button at PATH, if it is on screen\n"
                                   "  tap PATH MS          a tap as the page sends it, at MS ms of a steady clock\n"
                                   "  back MS              the page's back gesture at MS ms\n"
                                   "  clock MS             tell the game the page's time\n"
                                   "  update [waiting]     the page's news of a new version; answers whether one\n"
                                   "                       waits and whether the players took it\n"
                                   "  call COMMAND [PATH]  run a command of Button directly (Startgame, showHide,\n"
                                   "                       confirm, answer, end, goToReady, undoVote, ...)\n"
                                   "  type PATH TEXT       set the text of the input field at PATH\n"
                                   "  choose PATH TEXT     set the caption of the dropdown at PATH\n"
                                   "  get PATH             one element: name, on, visible, text, color, position\n"
                                   "  state                the round and screen state\n"
                                   "  log                  the debug-log lines since the last log\n"
                                   "\n"
                                   "PATH is a scene object name, then /k child indices (Object_customing/1/0).\n"
                                   "TEXT is the rest of the line; one starting with \" is read as a JSON string.\n";
}

// Returns 0 at end of input or after --help, 2 when the option parser hands back something the
// switch does not know, and 1 when an exception ends the set-up or the loop. A command that fails
// does not change the exit code, because Driver::handle turns it into an answer line.
int run_driver(int argc, char** argv)
{
    // Stays empty unless --data-dir is given, which is how the default folder is chosen further
    // down.
    std::optional<std::filesystem::path> data_dir;
    // Optional rather than 0 by default, so that --seed 0 is a real seed and differs from giving
    // none.
    std::optional<std::uint64_t> seed;
    bool resume = false;
    // The enumerators must keep the order of the rows in kinds, because the switch reads the
    // parser's result as a row number: --seed is row 1 and seed_option is 1.
    enum { data_dir_option, seed_option, resume_option, help_option };
    static constexpr OptionKind kinds[]
        = {{"data-dir", 0, true}, {"seed", 0, true}, {"resume", 0, false}, {"help", 'h', false}};
    Options options("drive", argc, argv, kinds);
    // A repeated option overwrites the earlier one, so --seed 1 --seed 2 leaves 2.
    for (int option; (option = options.next()) != Options::end;) {
        switch (option) {
        // Help ends the run at once, before later options are read and before any save folder is
        // opened.
        case help_option:
            std::cout << usage;
            return 0;
        case data_dir_option:
            data_dir = options.value();
            break;
        case seed_option:
            seed = platform::parse_whole<std::uint64_t>(options.value());
            if (!seed)
                return options.fail("--seed needs a non-negative integer, not \"" + options.value() + "\"");
            break;
        case resume_option:
            resume = true;
            break;
        default:
            return 2;
        }
    }
    // Checked only after the loop has consumed the options; this subcommand takes no operands.
    if (const auto operands = options.operands(); !operands.empty())
        return options.fail("unexpected argument \"" + std::string(operands.front()) + "\"");
    // The storage and the driver are built inside the try, so a folder that cannot be used ends in
    // a message and exit code 1.
    try {
        auto storage = std::make_unique<platform::DiskStorage>(data_dir.value_or(platform::default_data_directory()));
        Driver driver(std::move(storage), seed ? platform::RandomSource(*seed) : platform::RandomSource::from_entropy(),
                      resume);
        std::string line;
        // A last line without a newline is still read and answered.
        while (std::getline(std::cin, line)) {
            const std::string answer = driver.handle(line);
            // An empty answer marks a skipped line, and printing nothing keeps the output to one
            // line per command.
            if (!answer.empty())
                std::cout << answer << std::endl;  // flushed at once: scripts talk line by line
        }
    } catch (const std::exception& failure) {
        // Goes to standard error so that standard output holds nothing but answers.
        std::cerr << "wordmole drive: " << failure.what() << '\n';
        return 1;
    }
    return 0;
}

}
