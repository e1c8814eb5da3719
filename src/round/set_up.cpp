// The set-up's table of count rules and what each tells the players.
#include "round/set_up.hpp"

#include "round/temporality.hpp"

#include <algorithm>

namespace wordmole {

namespace {

// The bound comes last, once every count is known to be small and positive
// enough for a 64-bit sum.
// clang-format off
constexpr SetUpCheck checks[] = {
    {[](const Counts& c) { return c.whiteboard >= min_whiteboard; },     "白板人數不能是負數"},
    {[](const Counts& c) { return c.spy >= min_spy; },                   "臥底至少要 1 人"},
    {[](const Counts& c) { return c.people >= min_people && c.people > c.spy; }, "平民至少要 2 人，而且要比臥底多"},
    {[](const Counts& c) { return c.spy >= c.whiteboard; },              "白板不能比臥底多"},
    {[](const Counts& c) {
         // The cast widens the whole sum before any addition, so large counts cannot overflow int;
         // 97 + 1 + 1 passes, 98 + 1 + 1 does not.
         return static_cast<std::int64_t>(c.people) + c.spy + c.whiteboard <= max_players; },
                                                                         "最多 {max} 位玩家"},
};
// clang-format on

}

std::string SetUpCheck::reason() const
{
    std::string out = text;
    // Only the bound's text holds the placeholder, five characters long; the other texts come back
    // unchanged.
    const auto at = out.find("{max}");
    if (at != std::string::npos)
        out.replace(at, 5, std::to_string(max_players));
    return out;
}

// The result points into the static table, so it stays valid and the caller must not free it.
// All-zero counts stop at the spy rule.
const SetUpCheck* failed_check(const Counts& counts)
{
    for (const SetUpCheck& check : checks) {
        if (!check.holds(counts))
            return &check;
    }
    return nullptr;
}

bool survivors_fit(const Counts& dealt, const std::vector<int>& order, const Counts& survivors, int total)
{
    // failed_check() must run first: it bounds the counts, so that total() cannot overflow int.
    if (failed_check(dealt) || order.size() != static_cast<std::size_t>(dealt.total()))
        return false;
    const auto seats = [&order](int role) { return static_cast<int>(std::count(order.begin(), order.end(), role)); };
    // With 4, 1 and 1 dealt and one civilian out, `order` holds 3, 1 and 1 seats still in, `total`
    // is 5 and 6 - 5 = 1 seat is out. An unknown role code leaves these sums short of the seats,
    // so it fails.
    return seats(role_civilian) == survivors.people && seats(role_spy) == survivors.spy
        && seats(role_blank) == survivors.whiteboard && survivors.people <= dealt.people && survivors.spy <= dealt.spy
        && survivors.whiteboard <= dealt.whiteboard && total == survivors.total()
        && seats(role_out) == dealt.total() - total;
}
}
