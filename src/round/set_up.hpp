// The set-up's rules for the counts, stated once: Startgame refuses by them and
// tells the players the same reason.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wordmole {

// Most players one round deals: more would not fit the screens, and the sum of
// three 32-bit counts could overflow or ask for an array of billions.
inline constexpr std::int64_t max_players = 99;
// The fewest of each role a round takes, as the checks below test them.
inline constexpr int min_people = 2;
inline constexpr int min_spy = 1;
inline constexpr int min_whiteboard = 0;

struct Counts {
    int people = 0;
    int spy = 0;
    int whiteboard = 0;

    int total() const { return people + spy + whiteboard; }
};

// Told when a count field is empty, or holds no 32-bit integer.
inline constexpr std::string_view unfilled_reason = "請填平民和臥底人數";
inline constexpr std::string_view not_a_number_reason = "人數請填半形數字的整數";

// One rule the counts of a round must keep.
struct SetUpCheck {
    bool (*holds)(const Counts& counts);
    const char* text;
    std::string reason() const;  // the text, with max_players where it says {max}
};

// The first rule `counts` break, in the order the set-up tests them, or
// nullptr when they make a round.
const SetUpCheck* failed_check(const Counts& counts);

// Whether survivors of these counts, and the role codes of `order` (one per
// seat), could stand after a round dealt with `dealt` and voted on: the
// counts make a round, each role's survivors are its seats still in and no
// more than were dealt, and `total` is their sum.
bool survivors_fit(const Counts& dealt, const std::vector<int>& order, const Counts& survivors, int total);
}
