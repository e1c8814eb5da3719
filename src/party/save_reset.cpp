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
    m_armed_line = scene().find("Text_resetArmed");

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
        disarm();
        // Offered only while there is a save to keep a copy of and to write over.
        if (m_button && entered.screen == Ready)
            m_button->set_active(party::save_health(storage()) == party::SaveHealth::Damaged);
    });
    bus.subscribe<platform::CommandStarting>([this](const auto&) {
        m_write_failed = false;
        disarm();
    });
    bus.subscribe<platform::ClockTicked>([this](const platform::ClockTicked& tick) {
        if (m_armed_at && (tick.now < *m_armed_at || tick.now - *m_armed_at > party::reset_arm_ms))
            disarm();
    });

    if (!m_button || !m_armed_line)
        return;
    // A first tap arms; a second within the time passes on to run the reset.
    events().subscribe<TapArriving>([this](const TapArriving& tap) {
        if (&tap.button != m_button)
            return;
        if (m_armed_at && tap.now >= *m_armed_at && tap.now - *m_armed_at <= party::reset_arm_ms) {
            disarm();
            return;
        }
        arm(tap.now);
        tap.held = TapOutcome::Armed;
    });
}

void SaveReset::arm(std::int64_t now)
{
    m_armed_at = now;
    if (m_button->child_count() > 0)
        m_button->child(0).set_active(false);
    m_armed_line->set_active(true);
}

void SaveReset::disarm()
{
    if (!m_armed_at)
        return;
    m_armed_at.reset();
    if (m_button && m_button->child_count() > 0)
        m_button->child(0).set_active(true);
    if (m_armed_line)
        m_armed_line->set_active(false);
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
