// Creates the save file on first run and raises an older file to the current version.
#pragma once

#include "platform/component.hpp"
#include "save/data.hpp"

#include <optional>

namespace wordmole {

class Initialization final : public platform::Component {
public:
    int newestVersion = newest_version;  // the format version this build writes
    std::optional<Data> data;            // the record as read at start-up, before any upgrade

    void awake() override;  // Initialize, ReadData, Updata

    void Initialize();
    void Updata(float input);

private:
    // Renews every built-in list of odd length (half a pair lost to a crash
    // of an earlier build) from the full list, with one log line each.
    void mend_torn_lists();
};

}
