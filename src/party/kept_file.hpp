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

// The path of the table's file `name` in the data directory, beside Data.json.
std::string kept_path(const platform::Storage& storage, const char* name);

// What the file at `path` holds, and `written` set to its text; nothing when it
// is missing, cannot be read or is no JSON (a new table's state then stands).
std::optional<platform::Json> read_kept(platform::Storage& storage, const std::string& path, std::string& written);

// Writes `kept` to `path` unless `written` already holds it. A failure is
// silent, as it is for the kept round: the next change tries again.
void write_kept(platform::Storage& storage, const std::string& path, const platform::Json& kept, std::string& written);
}
