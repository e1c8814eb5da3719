// Reads a command's options with getopt_long; every error goes to stderr with exit code 2, as shells
// expect of a usage error, in the program's own words (getopt's are turned off).
#include "options.hpp"

#include <getopt.h>

#include <iostream>

namespace wordmole {

namespace {
// A long option's code for getopt_long: past every char, so it never meets a short one.
constexpr int long_code = 256;
}

Options::Options(std::string_view command, int argc, char** argv, std::span<const OptionKind> kinds,
                 bool stop_at_operand)
    : m_command(command)
    , m_argc(argc)
    , m_argv(argv)
    , m_kinds(kinds)
{
    // '+' stops at the first operand; ':' reports a missing value apart from an unknown option.
    m_short = stop_at_operand ? "+:" : ":";
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const OptionKind& kind = kinds[i];
        m_long.push_back(
            {kind.name, kind.takes_value ? required_argument : no_argument, nullptr, long_code + static_cast<int>(i)});
        if (kind.short_name) {
            m_short += kind.short_name;
            if (kind.takes_value)
                m_short += ':';
        }
    }
    m_long.push_back({nullptr, 0, nullptr, 0});
    ::opterr = 0;
    ::optind = 0;  // glibc: start afresh (the program's options were read before its command's)
}

int Options::next()
{
    const int code = ::getopt_long(m_argc, m_argv, m_short.c_str(), m_long.data(), nullptr);
    if (code == -1)
        return end;
    m_value = ::optarg ? ::optarg : "";
    // The index of the option `c` names: a long option's code, or a short option's letter.
    const auto index_of = [this](int c) -> int {
        if (c >= long_code)
            return c - long_code;
        for (std::size_t i = 0; i < m_kinds.size(); ++i)
            if (m_kinds[i].short_name == c)
                return static_cast<int>(i);
        return -1;
    };
    if (code == ':') {
        fail("--" + std::string(m_kinds[static_cast<std::size_t>(index_of(::optopt))].name) + " needs a value");
        return failed;
    }
    if (code == '?') {
        if (::optopt >= long_code) {
            fail("--" + std::string(m_kinds[static_cast<std::size_t>(index_of(::optopt))].name) + " takes no value");
        } else if (::optopt != 0) {
            fail("unknown option \"-" + std::string(1, static_cast<char>(::optopt)) + "\"");
        } else {
            // An unknown long option (getopt has stepped past it), or a prefix of more than one.
            const std::string_view argument = m_argv[::optind - 1];
            fail("unknown option \"" + std::string(argument.substr(0, argument.find('='))) + "\"");
        }
        return failed;
    }
    return index_of(code);
}

std::vector<std::string_view> Options::operands() const
{
    return {m_argv + ::optind, m_argv + m_argc};
}

int Options::fail(std::string_view what) const
{
    std::cerr << "wordmole" << (m_command.empty() ? "" : " ") << m_command << ": " << what << "\n"
              << "try: wordmole" << (m_command.empty() ? "" : " ") << m_command << " --help\n";
    return 2;
}

}
