// Players get the back gesture as each screen's own way back: the introduction's
// and the menu's 返回, the editor's 返回 with its question about unsaved edits,
// and during a round the first tap of 重新設定 or 結束這局.
#include "party/back_gesture.hpp"

#include "flow/text_control.hpp"
#include "game/events.hpp"
#include "platform/events.hpp"
#include "platform/scene.hpp"

namespace wordmole {

void BackGesture::start()
{
    const auto& ui = object().get_component<TextControl>();
    m_buttons[Introduction] = scene().find("Button_introductionBack");
    m_buttons[Custom] = ui.Button_toReady.pointer();
    m_buttons[Customing] = ui.Button_toCustom.pointer();
    // 結束這局 is not on the distribution screen: its way out of the round is 重新設定.
    m_buttons[Distribute] = scene().find("Button_redeal");
    m_buttons[Discuss] = ui.Button_end.pointer();
    events().subscribe<ScreenEntered>([this](const ScreenEntered& entered) { m_screen = entered.screen; });
}

}
