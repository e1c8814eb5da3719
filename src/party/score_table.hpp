// What the score table and the verdict's points line say, drawn from the points alone.
#pragma once

#include <string>
#include <vector>

namespace wordmole {

class PlayerNames;

// "積分（n 局）" and a line per seat, most points first (a tie in seat order), every seat
// holding the most points (once anyone has one) marked the leader.
std::string score_table_text(const std::vector<int>& points, int rounds, const PlayerNames& names);
// "本局得分" with the side that won, then each seat the round gave points to, with them.
std::string round_points_text(int winner, const std::vector<int>& points, const PlayerNames& names);

}
