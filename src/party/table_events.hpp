// What the table layer's parts announce to each other, beside the game's own events.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace wordmole {

// The latest counted vote was taken back: the round stands as it did before it.
struct VoteTakenBack {};
// A tap on 返回 in the editor was held back to ask about unsaved edits.
struct LeaveAsked {};

// The round in progress is being kept: each part that holds a piece of it
// writes that piece under its own key of `parts`, and reads it back from the
// same key when the kept round is resumed.
struct RoundKeeping {
    nlohmann::json& parts;
};
struct RoundResuming {
    const nlohmann::json& parts;
    bool discussing = false;  // resumed on the discussion screen, not in the deal
};

}
