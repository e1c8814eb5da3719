// Players get every seat's role once the round is decided or its answer is out.
#include "party/seat_list.hpp"

#include "flow/text_control.hpp"
#include "game/events.hpp"
#include "party/player_names.hpp"
#include "party/seat_names.hpp"
#include "party/table_events.hpp"
#include "platform/events.hpp"
#include "platform/frame_loop.hpp"
#include "platform/scene.hpp"
#include "round/temporality.hpp"

#include <algorithm>

namespace wordmole {

// Puts a line of seats with their roles and names into one label once the round has stopped or the
// answer text is active, and keeps that label empty and inactive until then. Events fill m_dealt
// with the role codes as dealt, and draw() compares that deal with the current order to mark seats
// that went out since. Drawing happens on update, after a command and after a vote is taken back,
// and reads the other components afresh, so nothing but the deal is stored.
void SeatList::start()
{
    m_label = scene().find("Text_seats");
    auto& bus = events();
    bus.subscribe<RoundDealt>([this](const RoundDealt& dealt) { m_dealt = dealt.seats; });
    bus.subscribe<ScreenEntered>([this](const ScreenEntered& entered) {
        // The deal as the discussion finds it, while nobody is out yet.
        const auto& order = object().get_component<Temporality>().order;
        // An order that already holds role_out no longer tells what that seat was dealt, so the
        // deal stored earlier is kept.
        if (entered.screen == Discuss && std::find(order.begin(), order.end(), role_out) == order.end())
            m_dealt = order;
    });
    // What a command changed shows at once, not a frame later.
    bus.subscribe<platform::CommandEnded>([this](const auto&) { draw(); });
    bus.subscribe<VoteTakenBack>([this](const auto&) { draw(); });
}

void SeatList::update()
{
    draw();
}

void SeatList::draw()
{
    if (!m_label)
        return;
    const auto& ui = object().get_component<TextControl>();
    const auto& round = object().get_component<Temporality>();
    const bool decided = round.stopGame || (ui.Text_answer && ui.Text_answer->active());
    const bool shown = decided && !m_dealt.empty();
    std::vector<std::string> names;
    // While nothing is shown the loop ends at once; seats count from 1, so seat 1 lands at
    // names[0].
    for (std::size_t seat = 1; shown && seat <= m_dealt.size(); ++seat)
        names.push_back(seat_name(object(), static_cast<int>(seat)));
    m_label->set_text(shown ? line(m_dealt, round.order, names) : "");
    m_label->set_active(shown);
}

std::string SeatList::line(const std::vector<int>& dealt, const std::vector<int>& order,
                           const std::vector<std::string>& names)
{
    std::string line;
    for (std::size_t seat = 0; seat < dealt.size(); ++seat) {
        const char* name = role_name(dealt[seat]);
        if (!name)
            continue;
        if (!line.empty())
            line += "  ";
        // The role comes from the deal, only the mark from order; a seat past the end of order
        // counts as still in.
        const bool out = seat < order.size() && order[seat] == role_out;
        const std::string_view named = seat < names.size() ? std::string_view(names[seat]) : std::string_view();
        line += coloured(dealt[seat],
                         seat_with_name(static_cast<int>(seat) + 1, named) + " " + name + (out ? "（出局）" : ""));
    }
    return line;
}

}
