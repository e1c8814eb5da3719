// The round's three verdicts, stated once: confirm tests them at every vote, and the
// scores weigh each side's chance of winning by them.
#pragma once

#include "round/set_up.hpp"
#include "round/temporality.hpp"

#include <optional>

namespace wordmole {

// The side named by the earliest verdict test that holds with `left` still in, in a round that
// dealt `dealt_spy` spies (civilians, then spies, then blanks); none while no test holds.
inline std::optional<int> verdict(const Counts& left, int dealt_spy)
{
    if (left.spy + left.whiteboard == 0)
        return role_civilian;
    if (left.spy >= left.people - 1)
        return role_spy;
    // At least one blank still in, and at least one spy voted out.
    if (left.whiteboard != 0 && left.spy != dealt_spy)
        return role_blank;
    return std::nullopt;
}

// What the heading says when `side` wins, before its colour.
inline const char* verdict_text(int side)
{
    constexpr const char* texts[] = {"平民勝利", "臥底勝利", "白板勝利"};
    return side >= role_civilian && side <= role_blank ? texts[side] : "";
}

}
