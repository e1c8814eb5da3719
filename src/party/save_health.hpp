// What the table layer asks of the save itself: whether it can be read, the
// reason a built-in list cannot start, the reset that keeps a copy, and the
// open custom list as stored.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {
class Storage;
}

namespace wordmole::party {

// What the save file is to the game right now.
enum class SaveHealth {
    Fine,         // read as a record
    Unavailable,  // storage refused (switched off, throwing) or never written (full)
    Damaged,      // there, but not a record
};

SaveHealth save_health(platform::Storage& storage);

// Why 開始遊戲 with good counts dealt nothing, or nothing when the save is fine;
// a storage that refuses writes is named by its folder where it has one.
std::optional<std::string> storage_refusal(SaveHealth health, const platform::Storage& storage);

// The first free key beside Data.json for a copy of an unreadable save; none ends with "Data.json".
std::string backup_path(platform::Storage& storage);

// Keeps the save's text under backup_path(), then writes a new save. Throws
// Failure before the new save is written when the copy cannot be made.
void reset_save(platform::Storage& storage);

// The custom list `key` names as the save holds it; nothing for no custom
// list or a save that cannot be read.
std::optional<std::vector<std::string>> stored_list(platform::Storage& storage, const std::optional<std::string>& key);

}
