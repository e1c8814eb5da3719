// Players get a mistaken vote back, one counted vote at a time, back to the start of the round.
#include "party/vote_history.hpp"

#include "flow/main.hpp"
#include "flow/text_control.hpp"
#include "game/events.hpp"
#include "party/table_events.hpp"
#include "platform/events.hpp"
#include "platform/frame_loop.hpp"
#include "platform/json.hpp"
#include "platform/scene.hpp"
#include "round/round_json.hpp"
#include "round/set_up.hpp"
#include "round/temporality.hpp"

namespace wordmole {

namespace {

// A reference to no element counts as inactive, so a snapshot can be taken when the scene lacks
// one.
bool active(const platform::Ref& ref)
{
    return ref && ref->active();
}

using platform::Json;
}

// Each counted vote leaves one snapshot on a stack, newest last. The events here fill, empty, keep
// and resume that stack, and undoVote() takes from its end.
void VoteHistory::start()
{
    m_main = &object().get_component<Main>();
    m_ui = &object().get_component<TextControl>();
    m_round = &object().get_component<Temporality>();
    m_button = scene().find("Button_undoVote");

    auto& bus = events();
    // The snapshot has to be taken before the vote changes the round, when it is not yet known
    // whether the vote will count. It waits in m_before until the vote is counted or refused.
    bus.subscribe<VoteStarting>([this](const auto&) { m_before = snapshot(); });
    bus.subscribe<VoteCounted>([this](const auto&) {
        if (m_before)
            m_votes.push_back(std::move(*m_before));
        // Moving out of an optional leaves it engaged, so without this reset a later count with no
        // snapshot of its own would push an emptied one.
        m_before.reset();
    });
    bus.subscribe<VoteRefused>([this](const auto&) { m_before.reset(); });
    // A snapshot restores the whole round state, so one from an earlier deal would bring back that
    // deal's words and seats.
    bus.subscribe<RoundDealt>([this](const auto&) { m_votes.clear(); });
    bus.subscribe<RoundEnded>([this](const auto&) { m_votes.clear(); });
    bus.subscribe<RoundKeeping>([this](const RoundKeeping& keeping) {
        Json votes = Json::array();
        // Written oldest first, the order of the stack, so after a resume the newest vote is still
        // the first to be taken back.
        for (const Before& vote : m_votes)
            votes.push_back(to_json(vote));
        keeping.parts["votesToTakeBack"] = std::move(votes);
    });
    bus.subscribe<RoundResuming>([this](const RoundResuming& resuming) {
        // The stack is replaced only when the kept votes were read and accepted; otherwise it
        // stays as it was.
        if (auto votes = resuming.piece("votesToTakeBack", kept_votes))
            m_votes = std::move(*votes);
    });
    // What a command changed shows at once, not a frame later.
    bus.subscribe<platform::CommandEnded>([this](const auto&) { show_button(); });
}

void VoteHistory::update()
{
    // The screen is read only here, so a redraw after a command goes by the screen seen at the
    // last update.
    m_screen = m_main->control;
    show_button();
}

void VoteHistory::show_button()
{
    if (m_button)
        m_button->set_active(is_shown(m_screen, Discuss) && !m_votes.empty());
}

// Copies the texts and switches on screen along with the round, so restore() can put them back as
// they were without working out the wording again. A new field in Before also needs a place in
// restore(), to_json() and from_json().
VoteHistory::Before VoteHistory::snapshot() const
{
    const auto& ui = *m_ui;
    const auto& round = *m_round;
    Before s;
    s.round = round.state();
    s.survival_line = ui.Text_survival ? ui.Text_survival->text() : "";
    s.identity_line = ui.Text_identity ? ui.Text_identity->text() : "";
    s.identity_on = active(ui.Text_identity);
    s.heading = ui.Text_discuss ? ui.Text_discuss->text() : "";
    s.entry_on = active(ui.InputField_discuss);
    s.confirm_on = active(ui.Button_confirm);
    return s;
}

// Elements the scene lacks are skipped, matching the empty text and false that snapshot() stored
// for them.
void VoteHistory::restore(const Before& before)
{
    auto& ui = *m_ui;
    auto& round = *m_round;
    round.set_state(before.round);
    if (ui.Text_survival)
        ui.Text_survival->set_text(before.survival_line);
    if (ui.Text_identity) {
        ui.Text_identity->set_text(before.identity_line);
        ui.Text_identity->set_active(before.identity_on);
    }
    if (ui.Text_discuss)
        ui.Text_discuss->set_text(before.heading);
    if (ui.InputField_discuss)
        ui.InputField_discuss->set_active(before.entry_on);
    if (ui.Button_confirm)
        ui.Button_confirm->set_active(before.confirm_on);
}

Json VoteHistory::to_json(const Before& before)
{
    Json kept = Json::object();
    kept["round"] = round_json<Json>(before.round);
    kept["survivalLine"] = before.survival_line;
    kept["identityLine"] = before.identity_line;
    kept["identityOn"] = before.identity_on;
    kept["heading"] = before.heading;
    kept["entryOn"] = before.entry_on;
    kept["confirmOn"] = before.confirm_on;
    return kept;
}

// The names must match those in to_json(). A missing one makes at() throw, so a partly kept vote
// yields no snapshot at all.
VoteHistory::Before VoteHistory::from_json(const Json& kept)
{
    Before before;
    before.round = round_from_json(kept.at("round"));
    before.survival_line = kept.at("survivalLine").get<std::string>();
    before.identity_line = kept.at("identityLine").get<std::string>();
    before.identity_on = kept.at("identityOn").get<bool>();
    before.heading = kept.at("heading").get<std::string>();
    before.entry_on = kept.at("entryOn").get<bool>();
    before.confirm_on = kept.at("confirmOn").get<bool>();
    return before;
}

std::vector<VoteHistory::Before> VoteHistory::kept_votes(const Json& parts, const Temporality& round)
{
    // The numbers dealt come from the resumed round and serve for every kept vote, since votes
    // change who survives, not what was dealt.
    const Counts dealt{round.int_people, round.int_spy, round.int_whiteboard};
    std::vector<Before> votes;
    for (const Json& vote : parts.at("votesToTakeBack")) {
        // Checked before each push, so there are at most as many votes as seats: with six seats
        // the sixth vote passes at size 5 and a seventh fails at 6.
        require_kept(votes.size() < round.order.size(), "a vote");
        Before before = from_json(vote);
        // Each vote brings back a round this one could have been before it: the
        // same deal and words, survivors that fit the seats.
        const RoundState& then = before.round;
        // Starts from the resumed round and copies in only what a vote may change: the order, the
        // survivor counts and the stop flag. The comparison below then fails on any other
        // difference, such as another word, without naming each field.
        RoundState dealt_alike = round.state();
        dealt_alike.order = then.order;
        dealt_alike.int_survival_people = then.int_survival_people;
        dealt_alike.int_survival_spy = then.int_survival_spy;
        dealt_alike.int_survival_whiteboard = then.int_survival_whiteboard;
        dealt_alike.int_survival_total = then.int_survival_total;
        dealt_alike.stopGame = then.stopGame;
        require_kept(
            then == dealt_alike
                && survivors_fit(dealt, then.order,
                                 {then.int_survival_people, then.int_survival_spy, then.int_survival_whiteboard},
                                 then.int_survival_total),
            "the round before a vote");
        votes.push_back(std::move(before));
    }
    return votes;
}

// Takes back the newest vote only: after three counted votes the first call returns to the round
// before the third, the next to the round before the second.
void VoteHistory::undoVote()
{
    if (m_votes.empty())
        return;
    // The snapshot is used by reference, so it must be restored before it is popped. Both come
    // before the event, so listeners such as the tie find the earlier round already in place.
    restore(m_votes.back());
    m_votes.pop_back();
    events().publish(VoteTakenBack{});
    show_button();
}

void VoteHistory::bind_commands(platform::FrameLoop& loop)
{
    // The take-back is the table's own: it does not count as a player's action
    // that ends an armed answer.
    loop.bind(
        "undoVote", [this](platform::Element&) { undoVote(); }, platform::FrameLoop::Heard::No);
}
}
