// Players get the back gesture as each screen's own way back, never out of the game mid-round.
#pragma once

#include "flow/screens.hpp"
#include "platform/component.hpp"
#include "platform/element.hpp"

#include <array>

namespace wordmole {

class BackGesture final : public platform::Component {
public:
    void start() override;

    // The button a back gesture taps on the current screen; none on the
    // set-up screen, where back leaves the page.
    platform::Element* stands_for() const { return m_buttons[m_screen]; }

private:
    Screen m_screen = Ready;
    std::array<platform::Element*, ScreenCount> m_buttons{};
};

}
