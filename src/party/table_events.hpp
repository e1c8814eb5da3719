// What the table layer's parts announce to each other, beside the game's own events.
#pragma once

#include "platform/events.hpp"
#include "platform/json.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {
class Element;
}

namespace wordmole {

enum class TapOutcome;
class Temporality;

// The latest counted vote was taken back: the round stands as it did before it.
struct VoteTakenBack {};
// A blank voted out named the civilians' word under the house rule: the round
// is won by the blanks, as a verdict would be (scores count it the same way).
struct BlankGuessWon {
    int player = 0;  // the blank who guessed
};
// The discussion opened with `player` drawn to speak first (nothing when nobody could be drawn).
struct FirstSpeakerDrawn {
    std::optional<int> player;
};
// A part's piece of the round in progress changed between commands (a clock
// running down): the kept round is written again.
struct KeptPieceChanged {};
// A tap on 返回 in the editor was held back to ask about unsaved edits.
struct LeaveAsked {};
// A row's delete control stored two empty words at that row (`ok`), or the save failed.
struct PairDeleted {
    int row = 0;  // counted from 0
    bool ok = true;
};

// A part's own reason why 開始遊戲 dealt nothing, or news of the set-up
// screen, for the line that tells why a start did nothing.
struct StartReason {
    std::string text;
};
// The editor's rows were read again from the save; `stored` is each row as the list holds it now.
struct EditorReread {
    std::vector<std::pair<std::string, std::string>> stored;
};

// A player's tap that the filter is about to run: a part that holds the tap on
// its own button back (a first tap that arms it, a list read again) sets `held`
// to what the tap answers, and nothing runs.
struct TapArriving {
    platform::Element& button;
    std::int64_t now = 0;
    std::optional<TapOutcome>& held;
};

// The round in progress is being kept: each part that holds a piece of it
// writes that piece under its own key of `parts`, and reads it back from the
// same key when the kept round is resumed.
struct RoundKeeping {
    platform::Json& parts;
};
struct RoundResuming {
    const platform::Json& parts;
    bool discussing = false;  // resumed on the discussion screen, not in the deal
};
// A kept round is about to come back, before anything of it is put in place:
// each part with a piece says what is wrong with that piece against `round`
// (a wrong shape, a value this round could not hold), and the round is
// dropped whole instead.
struct RoundChecking {
    const platform::Json& parts;
    const Temporality& round;
    std::string& problem;  // left as it is when the piece could be this round's
};
// A part's check of one kept value: one out of the round fails as a wrong shape does.
inline void require_kept(bool holds, const char* what)
{
    if (!holds)
        throw platform::Json::exception(std::string(what) + " is out of the round");
}

// Has `read` (a part's reading of its piece from `parts`, checked against the
// round; it throws platform::Json::exception when the piece could not be this
// round's) run on every kept round before it comes back, its problem told under `piece`.
template<class Read>
void check_kept_piece(platform::Events& events, const char* piece, Read read)
{
    events.subscribe<RoundChecking>([piece, read](const RoundChecking& checking) {
        if (!checking.problem.empty())
            return;
        try {
            read(checking.parts, checking.round);
        } catch (const platform::Json::exception& failure) {
            checking.problem = std::string(piece) + ": " + failure.what();
        }
    });
}
}
