// Players keep score over a game night, in Scores.json beside the save; seats are who scores.
#include "party/scores.hpp"

#include "game/events.hpp"
#include "party/player_names.hpp"
#include "party/table_events.hpp"
#include "platform/clock.hpp"
#include "platform/events.hpp"
#include "platform/failure.hpp"
#include "platform/frame_loop.hpp"
#include "platform/json.hpp"
#include "platform/scene.hpp"
#include "platform/storage.hpp"
#include "round/set_up.hpp"
#include "round/verdict.hpp"

#include <algorithm>
#include <cmath>

namespace wordmole {

namespace {

using platform::Json;

// Raised when the layout of the file changes: an older file is read as no scores.
constexpr int format = 1;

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

std::optional<int> Scores::round_winner() const
{
    return m_award ? std::optional<int>(m_award->winner) : std::nullopt;
}

std::vector<int> Scores::round_points() const
{
    return m_award ? m_award->points : std::vector<int>();
}

std::optional<Scores::Kept> Scores::kept_piece(const Json& parts, const Temporality& round)
{
    if (!parts.contains("scores"))
        return std::nullopt;
    const Json& kept = parts.at("scores");
    const int players = static_cast<int>(round.order.size());
    Kept piece;
    piece.dealt = kept.at("dealt").get<std::vector<int>>();
    require_kept(piece.dealt.size() == round.order.size(), "the deal");
    for (const int role : piece.dealt)
        require_kept(role >= role_civilian && role <= role_blank, "a seat of the deal");
    piece.votes = kept.at("votes").get<int>();
    require_kept(piece.votes >= 0 && piece.votes <= players, "the votes counted");
    const Json& award = kept.at("award");
    if (award.is_null())
        return piece;
    Award won{award.at("winner").get<int>(), award.at("points").get<std::vector<int>>(), award.at("votes").get<int>()};
    require_kept(won.winner >= role_civilian && won.winner <= role_blank, "the side that won");
    require_kept(won.votes >= 0 && won.votes <= piece.votes, "the vote that won");
    // What award() gives a deal: one win's points, the same for every seat of the side that won, and
    // none for the others; a take-back takes off what it holds.
    require_kept(won.points.size() == piece.dealt.size(), "the points of the round");
    const int side_points = won.points.empty() ? 0 : *std::max_element(won.points.begin(), won.points.end());
    require_kept(side_points >= 1 && side_points <= most_win_points, "the points of the round");
    for (std::size_t seat = 0; seat < won.points.size(); ++seat)
        require_kept(won.points[seat] == (piece.dealt[seat] == won.winner ? side_points : 0),
                     "a seat's points of the round");
    piece.award = std::move(won);
    return piece;
}

void Scores::start()
{
    m_round_line = scene().find("Text_roundPoints");
    m_round_table = scene().find("Text_roundScores");
    m_night = scene().find("Group_scores");
    m_night_table = scene().find("Text_scores");
    m_reset = ArmedButton(scene().find("Button_resetScores"), scene().find("Text_resetScoresArmed"));
    read();

    auto& bus = events();
    bus.subscribe<RoundDealt>([this](const RoundDealt& dealt) {
        m_dealt = dealt.seats;
        m_votes = 0;
        m_award.reset();
    });
    bus.subscribe<ScreenEntered>([this](const ScreenEntered& entered) {
        const auto& order = object().get_component<Temporality>().order;
        // The deal as the discussion finds it, while nobody is out yet.
        if (entered.screen == Discuss && std::find(order.begin(), order.end(), role_out) == order.end())
            m_dealt = order;
        // Leaving the round makes its points final: nothing can take them back any more.
        if (entered.screen != Distribute && entered.screen != Discuss)
            m_award.reset();
        draw();
    });
    bus.subscribe<VoteCounted>([this](const auto&) { ++m_votes; });
    bus.subscribe<VerdictReached>([this](const VerdictReached& verdict) {
        if (!m_award)
            award(verdict.winner);
    });
    // The blank's last guess wins the round as a blanks' verdict would, even over the
    // verdict the same vote reached.
    bus.subscribe<BlankGuessWon>([this](const auto&) {
        if (m_award && m_award->votes == m_votes && m_award->winner != role_blank)
            take_back();
        if (!m_award)
            award(role_blank);
        draw();
    });
    bus.subscribe<VoteTakenBack>([this](const auto&) {
        m_votes = std::max(0, m_votes - 1);
        if (m_award && m_votes < m_award->votes)
            take_back();
        draw();
    });
    bus.subscribe<RoundKeeping>([this](const RoundKeeping& keeping) {
        Json award = nullptr;
        if (m_award)
            award = {{"winner", m_award->winner}, {"points", m_award->points}, {"votes", m_award->votes}};
        keeping.parts["scores"] = {{"dealt", m_dealt}, {"votes", m_votes}, {"award", std::move(award)}};
    });
    bus.subscribe<RoundResuming>([this](const RoundResuming& resuming) {
        auto kept = resuming.piece("scores", kept_piece);
        if (!kept)
            return;
        m_award.reset();
        if (!*kept)
            return;
        m_dealt = std::move((*kept)->dealt);
        m_votes = (*kept)->votes;
        m_award = std::move((*kept)->award);
        draw();
    });
    bus.subscribe<platform::CommandEnded>([this](const auto&) { draw(); });

    m_reset.watch(bus);
    draw();
}

void Scores::award(int winner)
{
    Award award{winner, std::vector<int>(m_dealt.size()), m_votes};
    Counts dealt;
    for (int role : m_dealt) {
        dealt.people += role == role_civilian;
        dealt.spy += role == role_spy;
        dealt.whiteboard += role == role_blank;
    }
    bool guess_rule = false;
    events().publish(BlankGuessRuleAsked{guess_rule});
    const int points = win_points(dealt, guess_rule ? blank_guess_right : 0).at(winner);
    if (m_points.size() < m_dealt.size())
        m_points.resize(m_dealt.size());
    for (std::size_t seat = 0; seat < m_dealt.size(); ++seat) {
        if (m_dealt[seat] == winner) {
            award.points[seat] = points;
            m_points[seat] += points;
        }
    }
    ++m_rounds;
    m_award = std::move(award);
    write();
}

void Scores::take_back()
{
    for (std::size_t seat = 0; seat < m_award->points.size() && seat < m_points.size(); ++seat)
        m_points[seat] -= m_award->points[seat];
    m_rounds = std::max(0, m_rounds - 1);
    m_award.reset();
    write();
}

void Scores::resetScores()
{
    m_points.clear();
    m_rounds = 0;
    m_award.reset();
    write();
    draw();
}

void Scores::read()
{
    const auto kept = m_file.read(storage());
    if (!kept)
        return;
    try {
        if (kept->at("format").get<int>() != format)
            return;
        m_points = kept->at("points").get<std::vector<int>>();
        m_rounds = std::max(0, kept->at("rounds").get<int>());
        // No seat beyond a round's players, none with more than every round could give it.
        require_kept(m_points.size() <= static_cast<std::size_t>(max_players), "a seat");
        for (const int points : m_points)
            require_kept(points >= 0 && points <= std::int64_t{most_win_points} * m_rounds, "a seat's points");
    } catch (const Json::exception&) {
        // A damaged file is an empty table; the next verdict writes it again.
        m_points.clear();
        m_rounds = 0;
    }
}

void Scores::write()
{
    m_file.write(storage(), Json{{"format", format}, {"rounds", m_rounds}, {"points", m_points}});
}

std::string Scores::table_text() const
{
    const auto& names = object().get_component<PlayerNames>();
    std::string text = "積分（" + std::to_string(m_rounds) + " 局）";
    // Ranked, as the table reads it: most points first, a tie in seat order; every seat
    // holding the most points (once anyone has one) is marked the leader.
    // At most twenty seats: an insertion sort, which keeps seat order among ties and adds
    // none of the library's sorting code to the page's module.
    std::vector<std::size_t> ranked(m_points.size());
    for (std::size_t seat = 0; seat < ranked.size(); ++seat) {
        std::size_t at = seat;
        for (; at > 0 && m_points[ranked[at - 1]] < m_points[seat]; --at)
            ranked[at] = ranked[at - 1];
        ranked[at] = seat;
    }
    const int most = ranked.empty() ? 0 : m_points[ranked.front()];
    for (const std::size_t seat : ranked) {
        std::string line = names.seat_label(static_cast<int>(seat) + 1) + "　" + std::to_string(m_points[seat]) + " 分";
        if (most > 0 && m_points[seat] == most)
            line = coloured(role_blank, "★ " + line);
        text += "\n" + line;
    }
    return text;
}

void Scores::draw()
{
    const std::string table = table_text();
    if (m_night) {
        if (m_night_table)
            m_night_table->set_text(m_rounds > 0 ? table : "");
        m_night->set_active(m_rounds > 0);
    }
    if (m_round_line) {
        std::string line;
        if (m_award) {
            const auto& names = object().get_component<PlayerNames>();
            line = "本局得分　" + coloured(m_award->winner, verdict_text(m_award->winner));
            for (std::size_t seat = 0; seat < m_award->points.size(); ++seat) {
                if (m_award->points[seat] > 0)
                    line += "\n"
                        + coloured(m_award->winner,
                                   names.seat_label(static_cast<int>(seat) + 1) + " +"
                                       + std::to_string(m_award->points[seat]));
            }
        }
        m_round_line->set_text(line);
        m_round_line->set_active(m_award.has_value());
    }
    if (m_round_table) {
        // Hidden, it holds nothing: taking the verdict back leaves the screen as it was before it.
        m_round_table->set_text(m_award ? table : "");
        m_round_table->set_active(m_award.has_value());
    }
}

void Scores::bind_commands(platform::FrameLoop& loop)
{
    loop.bind("resetScores", [this](platform::Element&) { resetScores(); });
}
}
