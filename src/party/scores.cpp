// Players keep score over a game night, in Scores.json beside the save; seats are who scores.
#include "party/scores.hpp"

#include "game/events.hpp"
#include "party/player_names.hpp"
#include "party/score_table.hpp"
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

}

std::optional<int> Scores::round_winner() const
{
    return m_award ? std::optional<int>(m_award->winner) : std::nullopt;
}

std::vector<int> Scores::round_points() const
{
    return m_award ? m_award->points : std::vector<int>();
}

// The checks go from the deal to the votes to the award because each later one leans on a piece
// already proved. A key that is absent or of the wrong type throws from at() or get(), just as a
// failed require_kept does, so a piece is returned whole or not at all.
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
    // A round not yet won is kept with a null award, so the deal and the votes are the whole
    // piece.
    if (award.is_null())
        return piece;
    Award won{award.at("winner").get<int>(), award.at("points").get<std::vector<int>>(), award.at("votes").get<int>()};
    require_kept(won.winner >= role_civilian && won.winner <= role_blank, "the side that won");
    require_kept(won.votes >= 0 && won.votes <= piece.votes, "the vote that won");
    // What award() gives a deal: one win's points, the same for every seat of the side that won, and
    // none for the others; a take-back takes off what it holds.
    require_kept(won.points.size() == piece.dealt.size(), "the points of the round");
    // The largest entry stands for the winning side's points. With winner 1 and a deal of 1, 1, 2,
    // the points 2, 2, 0 pass and 2, 1, 0 do not. A winner nobody was dealt fails too, since every
    // seat would then have to hold 0 while the largest must be at least 1.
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
    // Dropping the award here leaves its points in the totals; only take_back() subtracts them.
    bus.subscribe<RoundDealt>([this](const RoundDealt& dealt) {
        m_dealt = dealt.seats;
        m_votes = 0;
        m_award.reset();
    });
    bus.subscribe<ScreenEntered>([this](const ScreenEntered& entered) {
        // Once a seat is voted out its code in `order` is role_out and its role is lost there, so
        // copying later would cost that seat its points.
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
    // The first verdict of a round scores it; further ones are ignored while that award stands.
    // The drawing is left to the end of the command.
    bus.subscribe<VerdictReached>([this](const VerdictReached& verdict) {
        if (!m_award)
            award(verdict.winner);
    });
    // The blank's last guess wins the round as a blanks' verdict would, even over the
    // verdict the same vote reached.
    bus.subscribe<BlankGuessWon>([this](const auto&) {
        // If the third vote brought a verdict, the award holds 3 and m_votes is 3, so it is undone
        // and the blanks are paid instead, with the round still counted once. An award from an
        // earlier vote stands.
        if (m_award && m_award->votes == m_votes && m_award->winner != role_blank)
            take_back();
        if (!m_award)
            award(role_blank);
        draw();
    });
    bus.subscribe<VoteTakenBack>([this](const auto&) {
        m_votes = std::max(0, m_votes - 1);
        // An award won at vote 3 survives taking back vote 4, which leaves 3, and is undone by
        // taking back vote 3, which leaves 2.
        if (m_award && m_votes < m_award->votes)
            take_back();
        draw();
    });
    bus.subscribe<RoundKeeping>([this](const RoundKeeping& keeping) {
        // It stays null unless the round is won; the first key assigned turns it into an object.
        Json award = nullptr;
        if (m_award) {
            award["winner"] = m_award->winner;
            award["points"] = m_award->points;
            award["votes"] = m_award->votes;
        }
        Json scores = Json::object();
        scores["dealt"] = m_dealt;
        scores["votes"] = m_votes;
        scores["award"] = std::move(award);
        keeping.parts["scores"] = std::move(scores);
    });
    bus.subscribe<RoundResuming>([this](const RoundResuming& resuming) {
        auto kept = resuming.piece("scores", kept_piece);
        if (!kept)
            return;
        // The award is put back without calling award(), because its points went into the scores
        // file when it was won and would otherwise count twice.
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

// Pays by the deal and not by who is still in, so a voted-out seat of the winning side scores as
// well. Callers make sure no award stands, or the round would be counted twice.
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
    // The answer comes back through guess_rule before the next line reads it; with no answer it
    // stays false.
    events().publish(BlankGuessRuleAsked{guess_rule});
    const int points = win_points(dealt, guess_rule ? blank_guess_right : 0).at(winner);
    // The table only grows: after a round of eight, a round of five leaves seats 6 to 8 their
    // points.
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

// Needs an award to be present. Both sizes bound the loop because a resumed award can cover more
// seats than the totals read from the file.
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
    // Without this, a later take-back would subtract points the emptied table no longer holds.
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
        // Checked before anything is assigned, so another format leaves the table empty.
        if (kept->at("format").get<int>() != format)
            return;
        m_points = kept->at("points").get<std::vector<int>>();
        m_rounds = std::max(0, kept->at("rounds").get<int>());
        // No seat beyond a round's players, none with more than every round could give it.
        require_kept(m_points.size() <= static_cast<std::size_t>(max_players), "a seat");
        // The round count must be read first, as it sets the limit: with 0 rounds every seat must
        // hold 0. The product is taken in 64 bits so a huge count cannot overflow.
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
    Json kept = Json::object();
    kept["format"] = format;
    kept["rounds"] = m_rounds;
    kept["points"] = m_points;
    m_file.write(storage(), kept);
}

// Sets every text and visibility from the current state, so it can run after any change and as
// often as needed. Elements the scene lacks are skipped.
void Scores::draw()
{
    const auto& names = object().get_component<PlayerNames>();
    const std::string table = score_table_text(m_points, m_rounds, names);
    if (m_night) {
        if (m_night_table)
            m_night_table->set_text(m_rounds > 0 ? table : "");
        m_night->set_active(m_rounds > 0);
    }
    if (m_round_line) {
        const std::string line = m_award ? round_points_text(m_award->winner, m_award->points, names) : "";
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
    // The handler holds `this`, so it may run only while this component lives.
    loop.bind("resetScores", [this](platform::Element&) { resetScores(); });
}
}
