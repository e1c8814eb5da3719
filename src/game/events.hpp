// What the game announces on the scene's events as it happens, with the facts
// of each: the table layer's parts learn from these, never from command names
// or by reading the save file again.
#pragma once

#include "flow/screens.hpp"

#include <optional>
#include <string>
#include <vector>

namespace platform {
class Random;
}

namespace wordmole {

struct WordList;

// Startgame dealt a round; the distribution screen is requested.
struct RoundDealt {
    int people = 0;
    int spy = 0;
    int whiteboard = 0;
    std::vector<int> seats;   // role code per player, as dealt
    std::string people_word;  // the civilians' word
    std::string spy_word;
    const WordList* list = nullptr;        // the list the pair came from; none for two typed words
    const WordList* empty_list = nullptr;  // the custom list chosen that held no pair, when the round fell back
};

// Startgame is about to draw a pair from the custom list `list`, whose stored
// words are `entries` (pair k is entries 2k and 2k + 1): a part that deals the
// list its own way sets `pair`, drawing from the press's `generator`; left
// unset, the pair is drawn at random.
struct CustomPairDrawing {
    const WordList& list;
    const std::vector<std::string>& entries;
    platform::Random& generator;
    std::optional<int>& pair;
};

// Startgame took the counts and had no two typed words, but no pair came out
// of the save (it could not be read or written, or its list gave no pair).
struct PairNotTaken {
    bool no_pair = false;  // the save was read, but the list the round fell to holds no whole pair
};

// A write of Data.json failed (the storage refused it, the disk is full):
// the file holds what it held before.
struct SaveFailed {};

// Startgame refused the counts; `reason` says why, for the players.
struct StartRefused {
    std::string reason;
};

// showHide showed player `player` his word, or hid it again.
struct WordShown {
    int player = 0;
};
struct WordHidden {
    int player = 0;          // 0 for the hide step before player 1
    bool was_shown = false;  // whether a word was on screen
};

// confirm is about to read the number entry.
struct VoteStarting {};
// confirm counted player `player` out; `role` is the code he had.
struct VoteCounted {
    int player = 0;
    int role = 0;
    int survivors = 0;
};
// confirm counted nobody.
enum class VoteRefusal { Empty, NotANumber, NoSuchPlayer, AlreadyOut };
struct VoteRefused {
    VoteRefusal why = VoteRefusal::Empty;
    int players = 0;  // the numbers that can be entered run from 1 to this
    int player = 0;   // the player already out, for AlreadyOut
};
// The round's first verdict: `winner` is the role code of the side that won.
struct VerdictReached {
    int winner = 0;
};
// end closed the round.
struct RoundEnded {};

// A requested screen became the current one.
struct ScreenEntered {
    Screen screen = Ready;
};

// goToCustoming filled the editor's rows (or stopped trying).
struct EditorOpened {};
// The editor's rows were stored, or the save stopped at a failure.
struct EditorSaved {
    bool ok = true;
};

}
