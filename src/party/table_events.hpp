// What the table layer's parts announce to each other, beside the game's own events.
#pragma once

namespace wordmole {

// The latest counted vote was taken back: the round stands as it did before it.
struct VoteTakenBack {};
// A tap on 返回 in the editor was held back to ask about unsaved edits.
struct LeaveAsked {};

}
