// The points a win is worth, from each side's chance of winning when every vote falls at random.
#include "party/win_points.hpp"

#include "round/temporality.hpp"
#include "round/verdict.hpp"

#include <algorithm>
#include <vector>

namespace wordmole {

namespace {

// How far apart the points that seats of different roles may expect per round, at most.
constexpr double fair_spread = 1.2;
// Chances are sums of doubles: two expectations equal in exact numbers may land a hair apart.
constexpr double nudge = 1e-9;

}

std::array<double, 3> chance_of_winning(const Counts& dealt, double guess_right)
{
    if (failed_check(dealt))
        return {};
    // chances[c][s][b]: each side's chance from a round with c, s, b still in and no verdict yet,
    // filled from the fewest left up, so the states one vote reaches are always filled before.
    const int spies = dealt.spy + 1;
    const int blanks = dealt.whiteboard + 1;
    std::vector<std::array<double, 3>> chances(static_cast<std::size_t>(dealt.people + 1) * spies * blanks);
    const auto at = [&](const Counts& left) -> std::array<double, 3>& {
        return chances[(static_cast<std::size_t>(left.people) * spies + left.spy) * blanks + left.whiteboard];
    };
    for (int c = 0; c <= dealt.people; ++c) {
        for (int s = 0; s <= dealt.spy; ++s) {
            for (int b = 0; b <= dealt.whiteboard; ++b) {
                const double in = c + s + b;
                const struct {
                    int seats;
                    Counts left;
                    bool blank;
                } votes[] = {{c, {c - 1, s, b}, false}, {s, {c, s - 1, b}, false}, {b, {c, s, b - 1}, true}};
                std::array<double, 3> sum{};
                for (const auto& vote : votes) {
                    if (vote.seats == 0)
                        continue;
                    const double share = vote.seats / in;
                    if (const auto side = verdict(vote.left, dealt.spy)) {
                        sum[*side] += share;
                        continue;
                    }
                    // A blank voted out of an undecided round is asked for the word first.
                    const double right = vote.blank ? guess_right : 0;
                    sum[role_blank] += share * right;
                    const auto& next = at(vote.left);
                    for (int side = role_civilian; side <= role_blank; ++side)
                        sum[side] += share * (1 - right) * next[side];
                }
                at({c, s, b}) = sum;
            }
        }
    }
    return at(dealt);
}

std::array<int, 3> win_points(const Counts& dealt, double guess_right)
{
    const auto chances = chance_of_winning(dealt, guess_right);
    const int seated[] = {dealt.people > 0, dealt.spy > 0, dealt.whiteboard > 0};
    // Every whole number of points up to the most a win gives, for each side that has seats: the
    // fewest points (the least for the side that gets the most) that keep every seat's
    // expectation within `fair_spread` of another's, the evenest of those; else the evenest.
    // Evenness is how far each seat falls behind the best-off one, the ratios multiplied: at
    // most 1.44 for fair points, so one key ranks by the largest points first.
    std::array<int, 3> chosen{1, 1, 1};
    double chosen_key = 0;
    for (int c = seated[0]; c <= seated[0] * most_win_points; ++c) {
        for (int s = seated[1]; s <= seated[1] * most_win_points; ++s) {
            for (int b = seated[2]; b <= seated[2] * most_win_points; ++b) {
                const std::array<int, 3> points{c, s, b};
                std::array<double, 3> expected{};
                double least = 0;
                double most = 0;
                for (int side = role_civilian; side <= role_blank; ++side) {
                    // A side that cannot win, or has no seat, has nothing to weigh.
                    if (!seated[side] || chances[side] <= 0)
                        continue;
                    expected[side] = points[side] * chances[side];
                    least = least == 0 ? expected[side] : std::min(least, expected[side]);
                    most = std::max(most, expected[side]);
                }
                if (least <= 0)
                    return chosen;  // counts that make no round
                double shortfall = 1;
                for (const double one : expected)
                    shortfall *= one > 0 ? most / one : 1;
                const bool fair = most <= least * fair_spread + nudge;
                const double key = fair ? 2 * std::max({c, s, b}) + shortfall : 4 * most_win_points + shortfall;
                if (chosen_key == 0 || key < chosen_key - nudge) {
                    chosen = points;
                    chosen_key = key;
                }
            }
        }
    }
    return chosen;
}

}
