// One subcommand's command line, read in order: "--name value" and "--name=value" alike, errors named.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wordmole {

class Options final {
public:
    // `command` names the subcommand in errors ("serve" gives "wordmole serve: ...").
    Options(std::string_view command, int argc, char** argv);

    // Moves to the next argument; false once there is none.
    bool next();
    // The current argument, without its "=value" part.
    std::string_view name() const { return m_name; }
    // True for -h and --help.
    bool is_help() const { return !m_inline_value && (m_name == "-h" || m_name == "--help"); }
    // True for `option` given without a value (a flag).
    bool is_flag(std::string_view option) const { return !m_inline_value && m_name == option; }
    // The current option's value: after its '=', else the next argument. Nothing (and
    // the error on stderr) when it has none.
    std::optional<std::string> value();
    // Prints what is wrong with the current argument and returns exit code 2.
    int reject() const;
    // Prints "wordmole <command>: <what>" and the pointer to --help; returns exit code 2.
    int fail(std::string_view what) const;

private:
    std::string_view m_command;
    int m_argc;
    char** m_argv;
    int m_index = -1;
    std::string_view m_name;
    std::optional<std::string_view> m_inline_value;
};

}
