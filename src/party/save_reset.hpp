// Players get told why a built-in list cannot start when the save cannot be
// written (the game's own failed write tells it) or read, and an armed 重設存檔 that keeps the old save before writing a new one.
#pragma once

#include "party/armed_button.hpp"
#include "platform/component.hpp"
#include "platform/element.hpp"

namespace platform {
class FrameLoop;
}

namespace wordmole {

class SaveReset final : public platform::Component {
public:
    void start() override;  // finds its elements; a scene without them has no reset
    // Binds the commands its buttons carry, as the table gets the part.
    void bind_commands(platform::FrameLoop& loop);

    // The "resetSave" command: keeps an unreadable save under a key of its own and writes a new save.
    void resetSave();

private:
    platform::Element* m_button = nullptr;  // Button_resetSave
    ArmedButton m_armed;
    bool m_write_failed = false;  // a write of the save failed during the command that runs
};

}
