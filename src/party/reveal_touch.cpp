// Players feel each reveal and hide of a word; the hide step of nobody, with no word on screen, is not felt.
#include "party/reveal_touch.hpp"

#include "game/events.hpp"
#include "platform/events.hpp"

namespace wordmole {

void RevealTouch::start()
{
    auto& bus = events();
    bus.subscribe<WordShown>([this](const auto&) { ++m_touches; });
    bus.subscribe<WordHidden>([this](const WordHidden& hidden) {
        if (hidden.was_shown)
            ++m_touches;
    });
}

}
