// Players get told why a built-in list cannot start when the save cannot be
// written (the game's own failed write tells it) or read, and an armed 重設存檔 that keeps the old save before writing a new one.
#pragma once

#include "platform/component.hpp"
#include "platform/element.hpp"

#include <cstdint>
#include <optional>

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
    void arm(std::int64_t now);
    void disarm();

    platform::Element* m_button = nullptr;  // Button_resetSave
    platform::Element* m_armed_line = nullptr;
    std::optional<std::int64_t> m_armed_at;
    bool m_write_failed = false;  // a write of the save failed during the command that runs
};

}
