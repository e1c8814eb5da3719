// One command's command line, read the GNU way (getopt_long): options in any order among the
// operands, "--value"/"--name=value", short options ("-p 8080", "-p8080"), unique prefixes
// ("--max" for --max-per-address) and "--" before operands that start with '-'; errors named.
#pragma once

#include <getopt.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wordmole {

struct OptionKind {
    const char* name;  // without its "--"
    char short_name;   // 0 for none
    bool takes_value;
};

class Options final {
public:
    static constexpr int end = -1;     // every option read; operands() has the rest
    static constexpr int failed = -2;  // a wrong option: the error is on stderr, exit with 2

    // `argv[0]` is the command's name as typed; `command` names it in errors ("serve" gives
    // "wordmole serve: ..."). With `stop_at_operand`, the first operand ends the options
    // (the program's own options stand before its command's).
    Options(std::string_view command, int argc, char** argv, std::span<const OptionKind> kinds,
            bool stop_at_operand = false);

    // The next option's index in `kinds`, else `end` or `failed`.
    int next();
    // The value of the option next() just returned.
    const std::string& value() const { return m_value; }
    // The arguments that are not options, in order, once next() returned `end`.
    std::vector<std::string_view> operands() const;
    // Prints "wordmole <command>: <what>" and the pointer to --help; returns exit code 2.
    int fail(std::string_view what) const;

private:
    std::string_view m_command;
    int m_argc;
    char** m_argv;
    std::span<const OptionKind> m_kinds;
    std::string m_short;
    std::vector<struct option> m_long;
    std::string m_value;
};

}
