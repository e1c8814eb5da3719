// Players get a light look for daylight: the page follows the phone's own
// setting (自動) unless the table picks 深色 or 淺色, a choice kept over reloads.
#pragma once

#include "party/kept_file.hpp"
#include "platform/component.hpp"
#include "platform/element.hpp"

#include <array>

namespace platform {
class FrameLoop;
}

namespace wordmole {

// The choice's file name in the data directory (its storage key on the page).
inline constexpr const char* theme_file_name = "Theme.json";

class ThemeChoice final : public platform::Component {
public:
    enum class Theme { Auto, Dark, Light };

    void start() override;
    // Binds the command its button carries, as the table gets the part.
    void bind_commands(platform::FrameLoop& loop);

    // Moves to the next choice, 自動 → 深色 → 淺色 → 自動 (the command "cycleTheme"); kept in its own file.
    void cycle();

    Theme theme() const { return m_theme; }
    // The choice as the file and the driver write it: "auto", "dark" or "light".
    const char* theme_key() const;

private:
    void draw();

    // The switch's state labels, by Theme; the page takes the shown one's theme (page contract).
    std::array<platform::Element*, 3> m_states{};
    Theme m_theme = Theme::Auto;
    KeptFile m_file{theme_file_name};
};

}
