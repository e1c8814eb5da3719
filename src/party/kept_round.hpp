// A kept round as read back from its file, checked to be one this build could have written.
#pragma once

#include "flow/screens.hpp"
#include "platform/json.hpp"
#include "round/temporality.hpp"

#include <string>
#include <string_view>

namespace wordmole {

// Raised when the layout of the kept text changes: older files are dropped.
inline constexpr int kept_round_format = 2;

struct KeptRound {
    // The on/off flags of the discussion that its layout resets, to put back after it.
    struct Shown {
        bool identity = false;
        bool answer = false;
        bool entry = true;
        bool confirm = true;
    };
    Temporality round;
    Screen screen = Distribute;
    int step = 0;  // the deal's counter; in the deal, at rest before the reveal whose turn it is
    platform::Json texts;
    Shown shown;
    platform::Json parts;  // each part's piece, not yet checked by the parts
};

// Why a kept round cannot be what this build would have written.
struct Unreadable {
    std::string why;
};

// Reads the round kept in `text` into `kept`; false when another build kept it (another format
// or build id than `build`). Throws Unreadable, or platform::Json::exception, for a text this
// build could not have written.
bool read_kept_round(std::string_view text, const std::string& build, KeptRound& kept);

}
