// Players keep score over a game night: each verdict gives every seat of the winning side its
// points, the table shows on the verdict and on the set-up screen, and 重新計分 starts over.
#pragma once

#include "party/armed_button.hpp"
#include "party/kept_file.hpp"
#include "party/win_points.hpp"
#include "platform/component.hpp"
#include "platform/element.hpp"
#include "platform/json.hpp"
#include "round/set_up.hpp"
#include "round/temporality.hpp"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class FrameLoop;
}

namespace wordmole {

// The scores' file in the data directory (its storage key on the page).
inline constexpr const char* scores_file_name = "Scores.json";

class Scores final : public platform::Component {
public:
    void start() override;
    // Binds the commands its buttons carry, as the table gets the part.
    void bind_commands(platform::FrameLoop& loop);

    // Empties the table (the command "resetScores"; on the page a second tap within the arm time).
    void resetScores();

    // Points per seat, seat 1 first, over every round scored since the last reset.
    const std::vector<int>& points() const { return m_points; }
    int rounds() const { return m_rounds; }
    // The side that won the round in progress, once it is won.
    std::optional<int> round_winner() const;
    // What the round in progress gave each seat, seat 1 first; empty until it is won.
    std::vector<int> round_points() const;
    bool reset_armed() const { return m_reset.armed(); }

private:
    struct Award {
        int winner = 0;
        std::vector<int> points;  // per seat
        int votes = 0;            // the counted votes when it was won: a take-back below undoes it
    };
    // The piece of a kept round, checked against `round` (nothing when it has none);
    // throws platform::Json::exception otherwise.
    struct Kept {
        std::vector<int> dealt;
        int votes = 0;
        std::optional<Award> award;
    };
    static std::optional<Kept> kept_piece(const platform::Json& parts, const Temporality& round);

    void award(int winner);
    void take_back();
    void read();
    void write();
    void draw();

    std::vector<int> m_points;
    int m_rounds = 0;
    std::vector<int> m_dealt;  // the deal of the round in progress, kept past the votes
    int m_votes = 0;           // votes counted in the round in progress
    std::optional<Award> m_award;
    KeptFile m_file{scores_file_name};
    ArmedButton m_reset;
    platform::Element* m_round_line = nullptr;   // the verdict's points
    platform::Element* m_round_table = nullptr;  // the table under the verdict
    platform::Element* m_night = nullptr;        // the set-up screen's group
    platform::Element* m_night_table = nullptr;
};

}
