// Reads a subcommand's options; every error goes to stderr with exit code 2, as shells expect of a usage error.
#include "options.hpp"

#include <iostream>

namespace wordmole {

// Walks the arguments with one index that starts before the first. next() must succeed before the
// current argument is asked about, and value() may move the index on, so call it at most once per
// option. Errors only print and hand back code 2; stopping is up to the caller.
Options::Options(std::string_view command, int argc, char** argv) : m_command(command), m_argc(argc), m_argv(argv)
{}

bool Options::next()
{
    if (++m_index >= m_argc)
        return false;
    const std::string_view argument = m_argv[m_index];
    m_name = argument;
    m_inline_value.reset();
    // Splits at the first '=' only: `--root=a=b` gives the name `--root` and the value `a=b`,
    // while `-x=1` stays whole.
    if (const auto equals = argument.find('='); argument.starts_with("--") && equals != std::string_view::npos) {
        m_name = argument.substr(0, equals);
        m_inline_value = argument.substr(equals + 1);
    }
    return true;
}

std::optional<std::string> Options::value()
{
    if (m_inline_value)
        return std::string(*m_inline_value);
    if (m_index + 1 >= m_argc) {
        fail(std::string(m_name) + " needs a value");
        return std::nullopt;
    }
    // Takes whatever follows, even text starting with '-', and steps past it so next() does not
    // read it as an option.
    return std::string(m_argv[++m_index]);
}

int Options::reject() const
{
    if (!m_name.starts_with('-'))
        return fail("unexpected argument \"" + std::string(m_name) + "\"");
    if (m_inline_value)
        return fail("unknown option \"" + std::string(m_argv[m_index]) + "\" (or one that takes no value)");
    return fail("unknown option \"" + std::string(m_name) + "\"");
}

int Options::fail(std::string_view what) const
{
    std::cerr << "wordmole " << m_command << ": " << what << "\n"
              << "try: wordmole " << m_command << " --help\n";
    return 2;
}

}
