// What the table layer's parts announce to each other, beside the game's own events.
#pragma once

#include <cstdint>

namespace platform {
class Element;
}

namespace wordmole {

// The latest counted vote was taken back: the round stands as it did before it.
struct VoteTakenBack {};
// A tap on 返回 in the editor was held back to ask about unsaved edits.
struct LeaveAsked {};
// A player's tap that the filter is about to run: a part that wants a second
// tap first arms its button and sets `held`, and nothing runs.
struct TapArriving {
    platform::Element& button;
    std::int64_t now = 0;
    bool& held;
};

}
