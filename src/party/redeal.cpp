// Players get a way out of the deal: 重新設定 on the distribution screen goes
// back to set-up with the counts as typed, at once while nobody has seen a
// word, else after a second tap ("再按一次重新設定"). The pair stays consumed.
#include "party/redeal.hpp"

#include "flow/button.hpp"
#include "flow/text_control.hpp"
#include "game/events.hpp"
#include "party/table_events.hpp"
#include "party/tap_filter.hpp"
#include "platform/clock.hpp"
#include "platform/element.hpp"
#include "platform/events.hpp"
#include "platform/frame_loop.hpp"
#include "platform/json.hpp"
#include "platform/scene.hpp"

namespace wordmole {

void Redeal::start()
{
    m_button = ArmedButton(scene().find("Button_redeal"), scene().find("Text_redealArmed"));
    auto& bus = events();
    bus.subscribe<RoundDealt>([this](const auto&) { m_word_seen = false; });
    bus.subscribe<WordShown>([this](const auto&) { m_word_seen = true; });
    // A reload must not turn a deal whose words were seen into one that leaves at once.
    bus.subscribe<RoundKeeping>([this](const RoundKeeping& keeping) { keeping.parts["wordSeen"] = m_word_seen; });
    bus.subscribe<RoundResuming>([this](const RoundResuming& resuming) {
        const auto seen = resuming.piece(
            "wordSeen", [](const platform::Json& parts, const auto&) { return parts.value("wordSeen", false); });
        if (seen)
            m_word_seen = *seen;
    });
    // Nothing to throw away while nobody has seen a word: one tap goes back.
    m_button.watch(bus, this, [](const platform::Component& me) { return static_cast<const Redeal&>(me).m_word_seen; });
}

void Redeal::redeal()
{
    auto& ui = object().get_component<TextControl>();
    // A word may be on screen: the next round opens on the prompt to show one.
    ui.Text_cipher->set_active(false);
    ui.Text_remind->set_text("點擊顯示暗號");
    // The end of a round resets all the next deal relies on (the tap counter,
    // the player label, the verdict latch) and requests the set-up screen.
    object().get_component<Button>().end();
}

void Redeal::bind_commands(platform::FrameLoop& loop)
{
    loop.bind("redeal", [this](platform::Element&) { redeal(); });
}
}
