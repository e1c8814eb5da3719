// What the table layer's parts announce to each other, beside the game's own events.
#pragma once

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
// Asked when a round's points are weighed: the blank's guess part sets `on` while its house
// rule is on, since a blank voted out then has a second way to win.
struct BlankGuessRuleAsked {
    bool& on;
};
// The discussion opened with `player` drawn to speak first (nothing when nobody could be drawn).
struct FirstSpeakerDrawn {
    std::optional<int> player;
};
// A seat button was pressed: a part that is picking seats for its own ends (a tie, a second
// look) sets `taken`, and the vote field is left as it was.
struct SeatPicked {
    int seat = 0;
    bool& taken;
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
// A kept round comes back, in two rounds of this: first each part that holds a
// piece of it checks that piece against `round` (`problem` is set, and nothing
// is put in place), then, when no part found one, each puts its piece back.
struct RoundResuming {
    const platform::Json& parts;
    const Temporality& round;
    bool discussing = false;         // resumed on the discussion screen, not in the deal
    std::string* problem = nullptr;  // while checking: what the first part to find one found wrong

    // What `read` makes of the part's piece (it throws platform::Json::exception
    // for a wrong shape or a value this round could not hold); nothing while
    // checking, when such a failure is told as the problem of `piece`.
    template<class Read>
    auto piece(const char* name, Read read) const -> std::optional<decltype(read(parts, round))>
    {
        if (!problem)
            return read(parts, round);
        check(name, &read, [](const void* reader, const RoundResuming& resuming) {
            (*static_cast<const Read*>(reader))(resuming.parts, resuming.round);
        });
        return std::nullopt;
    }

private:
    // The checking round of piece(), once for every part rather than once per part.
    void check(const char* name, const void* reader, void (*run)(const void*, const RoundResuming&)) const
    {
        try {
            run(reader, *this);
        } catch (const platform::Json::exception& failure) {
            if (problem->empty())
                *problem = std::string(name) + ": " + failure.what();
        }
    }
};
// A part's check of one kept value: one out of the round fails as a wrong shape does.
inline void require_kept(bool holds, const char* what)
{
    if (!holds)
        throw platform::Json::exception(std::string(what) + " is out of the round");
}
}
