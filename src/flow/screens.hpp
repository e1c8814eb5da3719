// The six screens and the state words that name them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace wordmole {

enum Screen { Ready, Distribute, Discuss, Introduction, Custom, Customing, ScreenCount };

// Each screen's word. The state word holds it in one of three forms: the word
// itself requests the screen, the word + "_OK" says it is the current screen,
// and the word + "_0" that its layout has been applied.
inline constexpr std::array<std::string_view, ScreenCount> screen_words = {
    "ready", "distribute", "discuss", "introduction", "custom", "customing",
};

inline constexpr std::string_view shown_suffix = "_OK";
inline constexpr std::string_view latched_suffix = "_0";

inline std::string screen_word(Screen screen)
{
    return std::string(screen_words[screen]);
}
inline std::string shown_form(Screen screen)
{
    return screen_word(screen) + std::string(shown_suffix);
}
inline std::string latched_form(Screen screen)
{
    return screen_word(screen) + std::string(latched_suffix);
}

// Whether `control` is the form of `screen` that ends in `suffix` ("" for the plain word).
inline bool is_form(std::string_view control, Screen screen, std::string_view suffix)
{
    const std::string_view word = screen_words[screen];
    return control.size() == word.size() + suffix.size() && control.starts_with(word) && control.ends_with(suffix);
}

inline bool is_shown(std::string_view control, Screen screen)
{
    return is_form(control, screen, shown_suffix);
}

// The screen whose form ending in `suffix` `control` is, if any.
inline std::optional<Screen> screen_of(std::string_view control, std::string_view suffix)
{
    for (int screen = 0; screen < ScreenCount; ++screen) {
        if (is_form(control, static_cast<Screen>(screen), suffix))
            return static_cast<Screen>(screen);
    }
    return std::nullopt;
}

}
