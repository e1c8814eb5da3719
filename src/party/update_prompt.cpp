// The update prompt: shown while a new version waits and the set-up screen is the current one, so a round
// in play is never cut short; a version that arrives mid-round waits for the round to end.
#include "party/update_prompt.hpp"

#include "game/events.hpp"
#include "platform/events.hpp"
#include "platform/frame_loop.hpp"
#include "platform/scene.hpp"

namespace wordmole {

void UpdatePrompt::start()
{
    m_group = scene().find("Group_update");
    events().subscribe<ScreenEntered>([this](const ScreenEntered& entered) {
        m_at_set_up = entered.screen == Ready;
        show();
    });
}

void UpdatePrompt::set_waiting()
{
    m_waiting = true;
    show();
}

void UpdatePrompt::applyUpdate()
{
    if (m_waiting && m_at_set_up)
        m_accepted = true;
}

void UpdatePrompt::show()
{
    if (m_group)
        m_group->set_active(m_waiting && m_at_set_up && !m_accepted);
}

void UpdatePrompt::bind_commands(platform::FrameLoop& loop)
{
    loop.bind("applyUpdate", [this](platform::Element&) { applyUpdate(); });
}
}
