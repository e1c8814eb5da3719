// Players vote without typing a number: every living seat is a button (number and name) that
// fills the vote field.
#pragma once

#include "platform/component.hpp"
#include "platform/element.hpp"

#include <vector>

namespace platform {
class FrameLoop;
}

namespace wordmole {

class VoteSeats final : public platform::Component {
public:
    void start() override;
    // Binds the commands its buttons carry, as the table gets the part.
    void bind_commands(platform::FrameLoop& loop);
    void update() override;

    // Puts the number of the seat whose button was pressed into the vote field (the command "voteSeat").
    void choose(platform::Element& pressed);
    // Seats whose buttons show a tick, while a part picks several of them (empty: none).
    void mark(std::vector<int> seats);

private:
    // Once a frame only when the seats or the entry changed; after a command or on a new screen always.
    enum class Redraw { IfChanged, Always };
    void draw(Redraw redraw = Redraw::Always);

    platform::Element* m_group = nullptr;
    std::vector<platform::Element*> m_buttons;  // seat 1 first
    std::vector<int> m_drawn_order;             // the seats as last drawn
    bool m_drawn_entry = false;
    std::vector<int> m_marked;
};

}
