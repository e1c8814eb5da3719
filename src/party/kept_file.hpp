// The table's own small files beside the save (names, scores, house rules):
// read whole or not at all, written only when they change, silent on failure.
#pragma once

#include "platform/json.hpp"

#include <optional>
#include <string>

namespace platform {
class Storage;
}

namespace wordmole {

// One of the table's files, by its name in the data directory beside Data.json.
// A part holds one for its setting; what stands when nothing is kept is the part's own.
class KeptFile {
public:
    explicit KeptFile(const char* name) : m_name(name) {}

    // What the file holds; nothing when it is missing, cannot be read or is no
    // JSON (a new table's state then stands).
    std::optional<platform::Json> read(platform::Storage& storage);
    // Writes `kept` unless the file already holds it. A failure is silent, as it
    // is for the kept round: the next change tries again.
    void write(platform::Storage& storage, const platform::Json& kept);

private:
    std::string path(const platform::Storage& storage) const;

    const char* m_name;
    std::string m_written;  // what the file holds as far as this game knows
};

// An on/off setting in a file of its own ({"on": true}), with what stands for a new table:
// what every switch of the table holds.
class KeptSwitch {
public:
    KeptSwitch(const char* name, bool fallback) : m_file(name), m_fallback(fallback) {}

    // The kept state; the default when the file is missing, broken or holds no such state.
    bool read(platform::Storage& storage);
    // Keeps `on`, written only when the file does not hold it already.
    void write(platform::Storage& storage, bool on);

private:
    KeptFile m_file;
    bool m_fallback;
};
}
