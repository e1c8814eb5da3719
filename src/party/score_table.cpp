// What the score table and the verdict's points line say, in the winning side's colours.
#include "party/score_table.hpp"

#include "party/player_names.hpp"
#include "round/temporality.hpp"
#include "round/verdict.hpp"

#include <cstddef>

namespace wordmole {

std::string score_table_text(const std::vector<int>& points, int rounds, const PlayerNames& names)
{
    std::string text = "積分（" + std::to_string(rounds) + " 局）";
    // At most twenty seats: an insertion sort, which keeps seat order among ties and adds
    // none of the library's sorting code to the page's module.
    std::vector<std::size_t> ranked(points.size());
    for (std::size_t seat = 0; seat < ranked.size(); ++seat) {
        std::size_t at = seat;
        for (; at > 0 && points[ranked[at - 1]] < points[seat]; --at)
            ranked[at] = ranked[at - 1];
        ranked[at] = seat;
    }
    const int most = ranked.empty() ? 0 : points[ranked.front()];
    for (const std::size_t seat : ranked) {
        std::string line = names.seat_label(static_cast<int>(seat) + 1) + "　" + std::to_string(points[seat]) + " 分";
        if (most > 0 && points[seat] == most)
            line = coloured(role_blank, "★ " + line);
        text += "\n" + line;
    }
    return text;
}

std::string round_points_text(int winner, const std::vector<int>& points, const PlayerNames& names)
{
    std::string line = "本局得分　" + coloured(winner, verdict_text(winner));
    for (std::size_t seat = 0; seat < points.size(); ++seat) {
        if (points[seat] > 0)
            line += "\n"
                + coloured(winner, names.seat_label(static_cast<int>(seat) + 1) + " +" + std::to_string(points[seat]));
    }
    return line;
}

}
