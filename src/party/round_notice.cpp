// Players get told, on the distribution screen, which list a round fell back to.
#include "party/round_notice.hpp"

#include "game/events.hpp"
#include "platform/events.hpp"
#include "platform/scene.hpp"
#include "save/word_lists.hpp"

#include <string>

namespace wordmole {

// Shows a line about the fallback list when a deal reports both the empty list and the one used
// instead, and hides it on any other deal or on entering a screen other than the distribution.
// Without the label nothing is subscribed, so the handlers can use m_label unchecked.
void RoundNotice::start()
{
    m_label = scene().find("Text_roundNotice");
    if (!m_label)
        return;
    auto& bus = events();
    bus.subscribe<RoundDealt>([this](const RoundDealt& dealt) {
        if (dealt.empty_list && dealt.list) {
            m_label->set_text(std::string(dealt.empty_list->caption) + "還沒有詞，這局用"
                              + std::string(dealt.list->caption) + "的詞");
            m_label->set_active(true);
        } else {
            m_label->set_active(false);
        }
    });
    bus.subscribe<ScreenEntered>([this](const ScreenEntered& entered) {
        if (entered.screen != Distribute)
            m_label->set_active(false);
    });
}

}
