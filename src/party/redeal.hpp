// Players get a way out of the deal: 重新設定 returns to set-up with the counts kept.
#pragma once

#include "party/armed_button.hpp"
#include "platform/component.hpp"

namespace platform {
class FrameLoop;
}

namespace wordmole {

class Redeal final : public platform::Component {
public:
    void start() override;
    // Binds the commands its buttons carry, as the table gets the part.
    void bind_commands(platform::FrameLoop& loop);

    // The command "redeal": back to the set-up screen as the end of a round goes,
    // with the distribution's prompt as a new round expects it.
    void redeal();

    bool armed() const { return m_button.armed(); }

private:
    ArmedButton m_button;
    bool m_word_seen = false;  // a player of this deal has seen his word
};

}
