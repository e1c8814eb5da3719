// Players get a new version between rounds only: 有新版本 on the set-up screen, and a button that takes it.
#pragma once

#include "platform/component.hpp"
#include "platform/element.hpp"

namespace platform {
class FrameLoop;
}

namespace wordmole {

class UpdatePrompt final : public platform::Component {
public:
    void start() override;
    // Binds the commands its buttons carry, as the table gets the part.
    void bind_commands(platform::FrameLoop& loop);

    // The page has a new version downloaded and ready to load.
    void set_waiting();
    // The command "applyUpdate": the players took the new version; the page reloads into it.
    void applyUpdate();

    bool waiting() const { return m_waiting; }
    bool accepted() const { return m_accepted; }

private:
    void show();

    platform::Element* m_group = nullptr;
    bool m_waiting = false;
    bool m_at_set_up = true;  // the game opens at set-up; a resumed round enters its screen at once
    bool m_accepted = false;
};

}
