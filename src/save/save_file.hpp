// Data.json in the persistent data directory: where it is, and the record read from it or written to it whole.
#pragma once

#include "save/data.hpp"

#include <string>

namespace platform {
class Storage;
}

namespace wordmole {

// The data directory's path followed directly by "//Data.json", built anew at every call.
std::string save_file_path(const platform::Storage& storage);

// A new record from the file; throws Failure when it is missing, unreadable or not a record.
Data read_save_file(platform::Storage& storage);

// Replaces the whole file by the record's compact JSON and one line feed.
void write_save_file(platform::Storage& storage, const Data& data);

}
