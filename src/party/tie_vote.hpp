// Players settle a tied vote: 平手 lets the table pick the tied seats on the seat buttons, those
// seats speak once more (in turn on the timer, or told on a line), and the table votes again.
#pragma once

#include "platform/component.hpp"
#include "platform/element.hpp"

#include <vector>

namespace platform {
class FrameLoop;
}

namespace wordmole {

class TieVote final : public platform::Component {
public:
    void start() override;
    // Binds the commands its buttons carry, as the table gets the part.
    void bind_commands(platform::FrameLoop& loop);
    void update() override;  // follows the vote field as the screens switch it

    // The seat buttons pick the tied seats (the command "tieVote").
    void begin();
    // The seats picked speak again (the command "settleTie"); at least two.
    void settle();
    // Back to the vote without a tie (the command "cancelTie").
    void cancel();

    bool choosing() const { return m_choosing; }
    // The tied seats that speak again until the next vote, lowest first.
    const std::vector<int>& seats() const { return m_seats; }

private:
    void end();
    bool open() const;
    void draw();

    platform::Element* m_group = nullptr;
    platform::Element* m_tie = nullptr;
    platform::Element* m_hint = nullptr;
    platform::Element* m_done = nullptr;
    platform::Element* m_cancel = nullptr;
    platform::Element* m_line = nullptr;

    bool m_choosing = false;
    std::vector<int> m_chosen;  // while choosing, lowest first
    std::vector<int> m_seats;
};

}
