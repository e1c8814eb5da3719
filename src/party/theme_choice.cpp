// Players get a light look for daylight: the choice of 自動, 深色 or 淺色, kept in
// its own file and shown by the switch's state label, which the page follows.
#include "party/theme_choice.hpp"

#include "platform/frame_loop.hpp"
#include "platform/json.hpp"
#include "platform/scene.hpp"

#include <string>

namespace wordmole {

namespace {

constexpr const char* keys[] = {"auto", "dark", "light"};
constexpr const char* labels[] = {"Text_themeAuto", "Text_themeDark", "Text_themeLight"};

}

void ThemeChoice::start()
{
    for (int i = 0; i < 3; ++i)
        m_states.at(i) = scene().find(labels[i]);
    // Silent on failure: a choice that cannot be read, or one a later build
    // made, is 自動, as it is for a new table.
    if (const auto kept = m_file.read(storage())) {
        try {
            const std::string key = kept->at("theme").get<std::string>();
            for (int i = 0; i < 3; ++i)
                if (key == keys[i])
                    m_theme = static_cast<Theme>(i);
        } catch (const platform::Json::exception&) {
        }
    }
    draw();
}

const char* ThemeChoice::theme_key() const
{
    return keys[static_cast<int>(m_theme)];
}

void ThemeChoice::cycle()
{
    m_theme = static_cast<Theme>((static_cast<int>(m_theme) + 1) % 3);
    m_file.write(storage(), platform::Json{{"theme", theme_key()}});
    draw();
}

void ThemeChoice::draw()
{
    for (int i = 0; i < 3; ++i)
        if (m_states.at(i))
            m_states.at(i)->set_active(i == static_cast<int>(m_theme));
}

void ThemeChoice::bind_commands(platform::FrameLoop& loop)
{
    loop.bind("cycleTheme", [this](platform::Element&) { cycle(); });
}

}
