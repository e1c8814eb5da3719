// Players settle a tied vote: the tied seats speak once more, and nothing is counted until a vote is.
#include "party/tie_vote.hpp"

#include "flow/text_control.hpp"
#include "game/events.hpp"
#include "party/discussion_timer.hpp"
#include "party/player_names.hpp"
#include "party/second_look.hpp"
#include "party/table_events.hpp"
#include "party/vote_seats.hpp"
#include "platform/events.hpp"
#include "platform/frame_loop.hpp"
#include "platform/json.hpp"
#include "platform/scene.hpp"
#include "round/temporality.hpp"

#include <algorithm>
#include <functional>
#include <utility>

namespace wordmole {

namespace {

// Seats count from 1 and order from 0, so seat 3 reads order.at(2). The range tests come first and
// short-circuit: seat 0, or seat 7 at a table of six, gives false instead of making at() throw.
bool living(const Temporality& round, int seat)
{
    return seat >= 1 && static_cast<std::size_t>(seat) <= round.order.size() && round.order.at(seat - 1) != role_out;
}

// The kept tie: whether seats are being picked, those picked, and the tied seats, each a living seat.
struct KeptTie {
    bool choosing = false;
    std::vector<int> chosen;
    std::vector<int> seats;
};

// Builds the tie apart from the component's own fields, so the resume handler in start() has a
// fully checked value in hand before it changes any of them.
KeptTie kept_tie(const platform::Json& parts, const Temporality& round)
{
    // A round kept by a build without the tie has none.
    const auto kept = parts.find("tie");
    if (!kept)
        return {};
    KeptTie tie{kept->at("choosing").get<bool>(), kept->at("chosen").get<std::vector<int>>(),
                kept->at("seats").get<std::vector<int>>()};
    for (const auto* seats : {&tie.chosen, &tie.seats}) {
        // Neither list can name more seats than the round has, and a player who is out cannot
        // speak again, so each seat must still be living in the round being resumed.
        require_kept(seats->size() <= round.order.size(), "the tied seats");
        for (int seat : *seats)
            require_kept(living(round, seat), "a tied seat");
    }
    // A settled tie has no seats or at least two, since settle() stores no fewer and end() empties
    // the list. The picked seats have no such minimum: a round may be kept after just one pick.
    require_kept(tie.seats.empty() || tie.seats.size() >= 2, "the tied seats");
    // Finds the first neighbours where the left is not below the right, so seats must strictly
    // rise: 2, 5 passes, while 5, 2 and 2, 2 are refused. The binary search on later picks relies
    // on this order.
    for (const auto* seats : {&tie.chosen, &tie.seats})
        require_kept(std::adjacent_find(seats->begin(), seats->end(), std::greater_equal<>()) == seats->end(),
                     "the tied seats' order");
    return tie;
}

}

void TieVote::start()
{
    m_group = scene().find("Group_tie");
    m_tie = scene().find("Button_tie");
    m_hint = scene().find("Text_tieHint");
    m_done = scene().find("Button_tieDone");
    m_cancel = scene().find("Button_tieCancel");
    m_line = scene().find("Text_tie");
    // Without the group nothing is subscribed, so no tie is kept or resumed, and update() and
    // draw() do nothing either.
    if (!m_group)
        return;
    auto& bus = events();
    bus.subscribe<SeatPicked>([this](const SeatPicked& picked) {
        // Outside a running choice the pick passes by with its taken flag untouched.
        if (!m_choosing || !open())
            return;
        picked.taken = true;
        // Kept lowest first, as the line and the turns name them.
        const auto at = std::lower_bound(m_chosen.begin(), m_chosen.end(), picked.seat);
        // The search gives the first place not below the picked seat. With 2 and 5 chosen, picking
        // 5 again removes it, and picking 3 inserts it between them, so a second pick undoes the
        // first and no seat is in twice.
        if (at != m_chosen.end() && *at == picked.seat)
            m_chosen.erase(at);
        else
            m_chosen.insert(at, picked.seat);
        object().get_component<VoteSeats>().mark(m_chosen);
    });
    // A counted vote is the vote again: the tie is settled. Taking one back does not bring it back.
    bus.subscribe<VoteCounted>([this](const auto&) { end(); });
    bus.subscribe<VoteTakenBack>([this](const auto&) { end(); });
    // Seat numbers from the last deal mean nothing in a new one, so picks and tied seats both go.
    bus.subscribe<RoundDealt>([this](const auto&) { end(); });
    // These are the names kept_tie() reads back. The part is written without a tie too, as false
    // and two empty lists.
    bus.subscribe<RoundKeeping>([this](const RoundKeeping& keeping) {
        platform::Json tie = platform::Json::object();
        tie["choosing"] = m_choosing;
        tie["chosen"] = m_chosen;
        tie["seats"] = m_seats;
        keeping.parts["tie"] = std::move(tie);
    });
    bus.subscribe<RoundResuming>([this](const RoundResuming& resuming) {
        auto kept = resuming.piece("tie", kept_tie);
        if (!kept)
            return;
        m_choosing = kept->choosing;
        m_chosen = std::move(kept->chosen);
        m_seats = std::move(kept->seats);
        // Marks belong to the picking alone: seats already settled on are passed to the timer for
        // their turns but are not marked.
        object().get_component<VoteSeats>().mark(m_choosing ? m_chosen : std::vector<int>{});
        object().get_component<DiscussionTimer>().give_turns(m_seats, false);
        draw();
    });
    // Redrawing as a command ends shows its effect without waiting for the next update().
    bus.subscribe<platform::CommandEnded>([this](const auto&) { draw(); });
    bus.subscribe<ScreenEntered>([this](const auto&) { draw(); });
}

void TieVote::update()
{
    if (m_group)
        draw();
}

// The one test of whether a tie can be handled now: picks, begin(), settle() and the group's
// visibility all go by it. cancel() and end() skip it, so a choice can be dropped on any screen.
bool TieVote::open() const
{
    const auto& ui = object().get_component<TextControl>();
    const auto& round = object().get_component<Temporality>();
    return ui.InputField_discuss && ui.InputField_discuss->visible() && !round.stopGame
        && !object().get_component<SecondLook>().busy();
}

void TieVote::begin()
{
    // A repeated command while choosing is ignored, as going on would empty the picks made so far.
    if (!open() || m_choosing)
        return;
    m_choosing = true;
    m_chosen.clear();
    draw();
}

void TieVote::settle()
{
    // draw() hides the done button below two seats, but the command checks the count itself, so
    // the rule does not rest on what is on screen.
    if (!m_choosing || m_chosen.size() < 2 || !open())
        return;
    m_choosing = false;
    // Hands the picks over and leaves the chosen list empty in one step. It must come before the
    // timer call below, which takes its turns from the settled seats.
    m_seats = std::exchange(m_chosen, {});
    object().get_component<VoteSeats>().mark({});
    object().get_component<DiscussionTimer>().give_turns(m_seats);
    draw();
}

void TieVote::cancel()
{
    if (!m_choosing)
        return;
    m_choosing = false;
    m_chosen.clear();
    object().get_component<VoteSeats>().mark({});
    draw();
}

void TieVote::end()
{
    // Read before the flag is cleared, so the seat marks are emptied only if a choice was still
    // running when the vote or deal ended it.
    const bool marked = m_choosing;
    m_choosing = false;
    m_chosen.clear();
    m_seats.clear();
    if (marked)
        object().get_component<VoteSeats>().mark({});
    draw();
}

// Runs every frame and after each change, so it works everything out from the current state and
// remembers nothing. The buttons inside the group are set even while the group is off, ready for
// when it shows.
void TieVote::draw()
{
    if (!m_group)
        return;
    const bool on = open();
    m_group->set_active(on);
    if (m_tie)
        m_tie->set_active(!m_choosing);
    if (m_hint)
        m_hint->set_active(m_choosing);
    if (m_done)
        m_done->set_active(m_choosing && m_chosen.size() >= 2);
    if (m_cancel)
        m_cancel->set_active(m_choosing);
    if (!m_line)
        return;
    // With the timer on, its speaker line gives each tied seat the floor in turn.
    const bool told = on && !m_seats.empty() && !object().get_component<DiscussionTimer>().shown();
    // The sentence is built only when it will be shown; otherwise the old text stays behind the
    // inactive label.
    if (told) {
        m_line->set_text("平手：" + object().get_component<PlayerNames>().seats_line(m_seats)
                         + " 再各說一次，再投一次");
    }
    m_line->set_active(told);
}

void TieVote::bind_commands(platform::FrameLoop& loop)
{
    loop.bind("tieVote", [this](platform::Element&) { begin(); });
    loop.bind("settleTie", [this](platform::Element&) { settle(); });
    loop.bind("cancelTie", [this](platform::Element&) { cancel(); });
}
}
