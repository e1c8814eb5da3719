// Players get told why a built-in list cannot start, and a two-tap 重設存檔 that destroys nothing.
#include "party/save_reset.hpp"

#include "game/events.hpp"
#include "party/save_health.hpp"
#include "party/table_events.hpp"
#include "party/tap_filter.hpp"
#include "platform/clock.hpp"
#include "platform/debug_log.hpp"
#include "platform/events.hpp"
#include "platform/frame_loop.hpp"
#include "platform/scene.hpp"

namespace wordmole {

void SaveReset::start()
{
    m_button = scene().find("Button_resetSave");
    m_armed = ArmedButton(m_button, scene().find("Text_resetArmed"));

    auto& bus = events();
    bus.subscribe<SaveFailed>([this](const auto&) { m_write_failed = true; });
    bus.subscribe<PairNotTaken>([this](const auto&) {
        // A write refused under a save that reads well: the storage is what failed, not the save.
        const party::SaveHealth health
            = m_write_failed ? party::SaveHealth::Unavailable : party::save_health(storage());
        if (const auto reason = party::storage_refusal(health, storage()))
            events().publish(StartReason{*reason});
        if (m_button)
            m_button->set_active(health == party::SaveHealth::Damaged);
    });
    bus.subscribe<ScreenEntered>([this](const ScreenEntered& entered) {
        // Offered only while there is a save to keep a copy of and to write over.
        if (m_button && entered.screen == Ready)
            m_button->set_active(party::save_health(storage()) == party::SaveHealth::Damaged);
    });
    bus.subscribe<platform::CommandStarting>([this](const auto&) { m_write_failed = false; });
    m_armed.watch(bus);
}

void SaveReset::resetSave()
{
    if (party::save_health(storage()) != party::SaveHealth::Damaged)
        return;
    party::reset_save(storage());
    log().write("重設存檔完成");
    if (m_button)
        m_button->set_active(false);
    events().publish(StartReason{"已重設存檔，舊存檔另外留了一份"});
}

void SaveReset::bind_commands(platform::FrameLoop& loop)
{
    loop.bind("resetSave", [this](platform::Element&) { resetSave(); });
}
}
