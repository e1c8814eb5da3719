// Players get taps that do what they meant: the double-tap guard, the armed
// answer and the editor's question, all timed by the engine clock.
#include "party/tap_filter.hpp"

#include "flow/text_control.hpp"
#include "game/events.hpp"
#include "party/editor_rows.hpp"
#include "party/table_events.hpp"
#include "platform/clock.hpp"
#include "platform/events.hpp"
#include "platform/scene.hpp"

namespace wordmole {

void TapFilter::start()
{
    const auto& ui = object().get_component<TextControl>();
    m_show_hide = ui.Button_showHide.pointer();
    m_answer = ui.Button_answer.pointer();
    m_answer_shown = ui.Text_answer.pointer();
    m_leave_editor = ui.Button_toCustom.pointer();
    m_armed_line = scene().find("Text_answerArmed");
    m_editor_report = scene().find("Text_saveReport") != nullptr;

    auto& bus = events();
    // Any command but the table's own take-back ends an armed answer; 看答案 itself runs disarmed.
    bus.subscribe<platform::CommandStarting>([this](const auto&) { disarm(); });
    bus.subscribe<platform::ClockTicked>([this](const platform::ClockTicked& tick) {
        if (m_armed_at && (tick.now < *m_armed_at || tick.now - *m_armed_at > answer_arm_ms))
            disarm();
    });
    bus.subscribe<ScreenEntered>([this](const auto&) {
        disarm();
        m_asked_to_leave = false;
    });
    bus.subscribe<WordHidden>([this](const WordHidden& hidden) { m_hid_word = m_hid_word || hidden.was_shown; });
    bus.subscribe<EditorOpened>([this](const auto&) {
        m_saved_rows = editor_texts(scene());
        m_asked_to_leave = false;
    });
    bus.subscribe<EditorSaved>([this](const EditorSaved& saved) {
        if (!saved.ok)
            return;
        m_saved_rows = editor_texts(scene());
        m_asked_to_leave = false;
    });
}

TapOutcome TapFilter::tap(platform::FrameLoop& loop, platform::Element& button)
{
    switch (platform::FrameLoop::pressable(button)) {
    case platform::FrameLoop::Pressed::NotAButton:
        return TapOutcome::NotAButton;
    case platform::FrameLoop::Pressed::Hidden:
        return TapOutcome::Hidden;
    case platform::FrameLoop::Pressed::Ran:
        break;
    }
    const std::int64_t now = clock().now();

    if (&button == m_show_hide && m_hidden_at && now >= *m_hidden_at && now - *m_hidden_at < hide_guard_ms)
        return TapOutcome::Ignored;
    if (&button == m_answer && m_armed_line && !(m_answer_shown && m_answer_shown->active())) {
        const bool armed = m_armed_at && now >= *m_armed_at && now - *m_armed_at <= answer_arm_ms;
        if (!armed) {
            arm(now);
            return TapOutcome::Armed;
        }
    }
    if (&button == m_leave_editor && m_editor_report && !m_asked_to_leave && unsaved_edits()) {
        m_asked_to_leave = true;
        events().publish(LeaveAsked{});
        return TapOutcome::Asked;
    }

    // Other parts' buttons that ask for a second tap (結束這局, 重新設定).
    bool held = false;
    events().publish(TapArriving{button, now, held});
    if (held)
        return TapOutcome::Armed;

    m_hid_word = false;
    loop.press(button);
    if (&button == m_show_hide && m_hid_word)
        m_hidden_at = now;
    return TapOutcome::Ran;
}

bool TapFilter::unsaved_edits() const
{
    return editor_texts(scene()) != m_saved_rows;
}

void TapFilter::arm(std::int64_t now)
{
    m_armed_at = now;
    if (m_answer && m_answer->child_count() > 0)
        m_answer->child(0).set_active(false);
    m_armed_line->set_active(true);
}

void TapFilter::disarm()
{
    if (!m_armed_at)
        return;
    m_armed_at.reset();
    if (m_answer && m_answer->child_count() > 0)
        m_answer->child(0).set_active(true);
    if (m_armed_line)
        m_armed_line->set_active(false);
}

}
