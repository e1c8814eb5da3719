// What the table layer's parts announce to each other, beside the game's own events.
#pragma once

namespace wordmole {

// The latest counted vote was taken back: the round stands as it did before it.
struct VoteTakenBack {};
// A tap on 返回 in the editor was held back to ask about unsaved edits.
struct LeaveAsked {};
// A row's delete control stored two empty words at that row (`ok`), or the save failed.
struct PairDeleted {
    int row = 0;  // counted from 0
    bool ok = true;
};

}
