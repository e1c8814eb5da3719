// Players vote without typing a number: the living seats as buttons that fill the vote field.
#include "party/vote_seats.hpp"

#include "flow/text_control.hpp"
#include "game/events.hpp"
#include "party/player_names.hpp"
#include "party/table_events.hpp"
#include "platform/events.hpp"
#include "platform/frame_loop.hpp"
#include "platform/scene.hpp"
#include "round/temporality.hpp"

#include <algorithm>
#include <utility>

namespace wordmole {

// Looks up the buttons once and keeps the pointers; until then `m_group` is null and draw()
// returns at once.
void VoteSeats::start()
{
    m_group = scene().find("Group_voteSeats");
    // Each result is pushed, found or not, so index i stays seat i + 1; draw() skips null entries.
    for (int seat = 1; seat <= named_seats; ++seat)
        m_buttons.push_back(scene().find("Button_voteSeat" + std::to_string(seat), platform::ElementKind::Button));
    auto& bus = events();
    // What a vote or its take-back changed shows at once, not a frame later.
    bus.subscribe<platform::CommandEnded>([this](const auto&) { draw(); });
    bus.subscribe<VoteTakenBack>([this](const auto&) { draw(); });
    bus.subscribe<ScreenEntered>([this](const auto&) { draw(); });
}

void VoteSeats::update()
{
    draw(Redraw::IfChanged);
}

// Finds the seat by comparing addresses, so a press from an element outside `m_buttons` does
// nothing. The third button has index 2 and writes "3".
void VoteSeats::choose(platform::Element& pressed)
{
    const auto& ui = object().get_component<TextControl>();
    for (std::size_t seat = 0; seat < m_buttons.size(); ++seat) {
        if (m_buttons[seat] != &pressed)
            continue;
        bool taken = false;
        // The field is filled only if `taken` is still false after this call.
        events().publish(SeatPicked{static_cast<int>(seat) + 1, taken});
        if (!taken && ui.InputField_discuss)
            ui.InputField_discuss->set_text(std::to_string(seat + 1));
    }
}

void VoteSeats::mark(std::vector<int> seats)
{
    m_marked = std::move(seats);
    // Needs the full redraw: the IfChanged test does not compare the marks.
    draw();
}

void VoteSeats::draw(Redraw redraw)
{
    if (!m_group)
        return;
    const auto& ui = object().get_component<TextControl>();
    const auto& order = object().get_component<Temporality>().order;
    const bool entry = ui.InputField_discuss && ui.InputField_discuss->active();
    if (redraw == Redraw::IfChanged && entry == m_drawn_entry && order == m_drawn_order)
        return;
    // Stored on forced draws too, so the next frame compares with what was last drawn.
    m_drawn_entry = entry;
    m_drawn_order = order;
    const auto& names = object().get_component<PlayerNames>();
    // Only while a vote can be entered: everybody out takes the field away, and the buttons with it.
    m_group->set_active(entry && !order.empty());
    for (std::size_t seat = 0; seat < m_buttons.size(); ++seat) {
        platform::Element* button = m_buttons[seat];
        if (!button)
            continue;
        // The size test must come first, as it guards the index. With an order of {civilian, out,
        // spy}, buttons 1 and 3 show and the rest hide.
        const bool living = seat < order.size() && order[seat] != role_out;
        button->set_active(living);
        // child(0) throws Failure on a button without children.
        if (living && button->child_count() > 0)
            button->child(0).set_text(
                (std::find(m_marked.begin(), m_marked.end(), static_cast<int>(seat) + 1) != m_marked.end() ? "✓ " : "")
                + names.seat_label(static_cast<int>(seat) + 1));
    }
}

void VoteSeats::bind_commands(platform::FrameLoop& loop)
{
    // The handler captures `this`, so this component must outlive its use by the loop.
    loop.bind("voteSeat", [this](platform::Element& pressed) { choose(pressed); });
}
}
