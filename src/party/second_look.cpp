// Players who forgot their word see it once more, handed the phone as at the deal.
#include "party/second_look.hpp"

#include "flow/button.hpp"
#include "flow/text_control.hpp"
#include "game/events.hpp"
#include "party/player_names.hpp"
#include "party/table_events.hpp"
#include "party/tap_filter.hpp"
#include "party/tie_vote.hpp"
#include "platform/events.hpp"
#include "platform/frame_loop.hpp"
#include "platform/json.hpp"
#include "platform/scene.hpp"
#include "round/temporality.hpp"

#include <algorithm>
#include <utility>

namespace wordmole {

namespace {

// Lets one seat at a time read its word again during the discussion, as a small state machine over
// m_picking, m_seat and m_shown. begin() starts the picking, a SeatPicked event hands the phone to
// a seat, and show_hide() first shows the word and then ends the look through stop(). Votes, a
// take-back, a blank's winning guess and a new deal end it too. The state is written into the kept
// round and checked against the round before it is put back, while draw() derives what is visible
// from the state each time.
bool in(const Temporality& round, int seat)
{
    return seat >= 1 && static_cast<std::size_t>(seat) <= round.order.size() && round.order.at(seat - 1) != role_out;
}

// The kept look: whether a seat is being picked, the seat handed the phone, and who looked.
struct KeptLook {
    bool picking = false;
    std::optional<int> seat;
    std::vector<int> looked;
};

KeptLook kept_look(const platform::Json& parts, const Temporality& round)
{
    // A round kept by a build without the second look has none.
    const auto kept = parts.find("secondLook");
    // The empty look returned here still counts as a piece, so resuming such a round clears any
    // look in progress.
    if (!kept)
        return {};
    KeptLook look{kept->at("picking").get<bool>(), std::nullopt, kept->at("looked").get<std::vector<int>>()};
    if (!kept->at("seat").is_null())
        look.seat = kept->at("seat").get<int>();
    // The seat holding the phone must still be in, since its word is read from order, where a seat
    // voted out has only role_out.
    require_kept(!look.seat || in(round, *look.seat), "the seat that looks");
    require_kept(look.looked.size() <= round.order.size(), "the seats that looked");
    // Seats that looked may have been voted out since, so only their range is checked.
    for (int seat : look.looked)
        require_kept(seat >= 1 && static_cast<std::size_t>(seat) <= round.order.size(), "a seat that looked");
    return look;
}

}

void SecondLook::start()
{
    m_ask = scene().find("Group_lookAsk");
    m_button = scene().find("Button_look");
    m_hint = scene().find("Text_lookHint");
    m_cancel = scene().find("Button_lookCancel");
    m_cover = scene().find("Group_look");
    m_handover = scene().find("Text_lookHandover");
    m_remind = scene().find("Text_lookRemind");
    m_word = scene().find("Text_lookWord");
    m_show_hide = scene().find("Button_lookShowHide");
    m_back = scene().find("Button_lookBack");
    // Without these two groups no event is followed, and update() and draw() do nothing.
    if (!m_ask || !m_cover)
        return;
    auto& bus = events();
    bus.subscribe<SeatPicked>([this](const SeatPicked& picked) {
        // A seat that is out leaves `taken` untouched and the picking goes on, so another seat can
        // still be chosen.
        if (!m_picking || !open() || !in(object().get_component<Temporality>(), picked.seat))
            return;
        picked.taken = true;
        m_picking = false;
        m_seat = picked.seat;
        m_shown = false;
    });
    // The deal's guard: a tap this soon after the pick or a show or hide is the same tap's tail.
    bus.subscribe<TapArriving>([this](const TapArriving& tap) {
        // TapArriving comes before the button's command runs, so the tap that picks the seat has
        // its time stored before m_seat is set.
        if (m_picking) {
            m_tapped_at = tap.now;
            return;
        }
        if (&tap.button != m_show_hide || !m_seat)
            return;
        // An ignored tap does not move m_tapped_at, so quick tapping cannot stretch the wait:
        // after a tap at 1000, one at 1000 + double_tap_ms runs. A clock that went back also lets
        // the tap through.
        if (m_tapped_at && tap.now >= *m_tapped_at && tap.now - *m_tapped_at < double_tap_ms) {
            tap.held = TapOutcome::Ignored;
            return;
        }
        m_tapped_at = tap.now;
    });
    bus.subscribe<VoteCounted>([this](const auto&) { stop(); });
    bus.subscribe<VoteTakenBack>([this](const auto&) { stop(); });
    bus.subscribe<BlankGuessWon>([this](const auto&) { stop(); });
    bus.subscribe<RoundDealt>([this](const auto&) {
        stop();
        m_looked.clear();
    });
    // m_shown is left out on purpose of the kept piece, which is why a resumed look starts hidden.
    bus.subscribe<RoundKeeping>([this](const RoundKeeping& keeping) {
        platform::Json look = platform::Json::object();
        look["picking"] = m_picking;
        look["seat"] = m_seat ? platform::Json(*m_seat) : platform::Json(nullptr);
        look["looked"] = m_looked;
        keeping.parts["secondLook"] = std::move(look);
    });
    // A reload in the middle of a look comes back to the handover, the word hidden.
    bus.subscribe<RoundResuming>([this](const RoundResuming& resuming) {
        // Nothing comes back during the checking round, so the current look stays until every part
        // has accepted the kept round.
        auto kept = resuming.piece("secondLook", kept_look);
        if (!kept)
            return;
        m_picking = kept->picking;
        m_seat = kept->seat;
        m_shown = false;
        m_looked = std::move(kept->looked);
        m_tapped_at.reset();
        draw();
    });
    bus.subscribe<platform::CommandEnded>([this](const auto&) { draw(); });
    bus.subscribe<ScreenEntered>([this](const auto&) { draw(); });
}

void SecondLook::update()
{
    if (m_ask && m_cover)
        draw();
}

// The vote field's visibility stands for the discussion being on screen; a stopped round closes
// the look even if the field still shows.
bool SecondLook::open() const
{
    const auto& ui = object().get_component<TextControl>();
    return ui.InputField_discuss && ui.InputField_discuss->visible() && !object().get_component<Temporality>().stopGame;
}

void SecondLook::begin()
{
    // A tie being chosen also uses the seat buttons, so the two must not pick at once.
    if (!open() || busy() || object().get_component<TieVote>().choosing())
        return;
    m_picking = true;
    draw();
}

void SecondLook::show_hide()
{
    if (!m_seat || !open())
        return;
    // The second tap ends the whole look and does not return to the handover; seeing the word
    // again takes a new pick.
    if (m_shown) {
        stop();
        return;
    }
    m_shown = true;
    // The seat is recorded when the word shows, not when it is picked, so a cancelled handover
    // leaves no trace; the search keeps each seat once.
    if (std::find(m_looked.begin(), m_looked.end(), *m_seat) == m_looked.end())
        m_looked.push_back(*m_seat);
    draw();
}

void SecondLook::cancel()
{
    // Once the word shows, show_hide() is the way to close it, and draw() hides the back button to
    // match.
    if (m_shown)
        return;
    stop();
}

// Clears the look but not m_looked, which lasts until the next deal.
void SecondLook::stop()
{
    m_picking = false;
    m_seat.reset();
    m_shown = false;
    draw();
}

void SecondLook::draw()
{
    if (!m_ask || !m_cover)
        return;
    const bool on = open();
    const bool choosing_tie = object().get_component<TieVote>().choosing();
    // The group stays up while picking because the hint and cancel control are needed then;
    // otherwise it gives way to a handed seat or a tie.
    m_ask->set_active(on && (m_picking || (!m_seat && !choosing_tie)));
    if (m_button)
        m_button->set_active(!m_picking);
    if (m_hint)
        m_hint->set_active(m_picking);
    if (m_cancel)
        m_cancel->set_active(m_picking);
    const bool handed = on && m_seat.has_value();
    m_cover->set_active(handed);
    const auto& round = object().get_component<Temporality>();
    const bool shown = handed && m_shown;
    // Seat numbers start at 1 and order at 0, so seat 3 reads order.at(2). `shown` implies a seat,
    // which makes reading *m_seat valid here.
    if (m_word) {
        // A hidden word holds nothing, as the deal's own label is filled only when it shows.
        m_word->set_text(shown ? Button::dealt_word(round, round.order.at(*m_seat - 1)) : "");
        m_word->set_active(shown);
    }
    // The texts below need a seat to name, so they keep their old content while the cover is
    // inactive.
    if (!handed)
        return;
    if (m_handover)
        m_handover->set_text("請把手機交給 " + object().get_component<PlayerNames>().seat_label(*m_seat));
    if (m_remind)
        m_remind->set_text(m_shown ? "點擊關閉暗號" : "點擊顯示暗號");
    if (m_back)
        m_back->set_active(!m_shown);
}

void SecondLook::bind_commands(platform::FrameLoop& loop)
{
    loop.bind("lookAgain", [this](platform::Element&) { begin(); });
    loop.bind("lookShowHide", [this](platform::Element&) { show_hide(); });
    loop.bind("cancelLook", [this](platform::Element&) { cancel(); });
}
}
