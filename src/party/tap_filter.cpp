// Players get taps that do what they meant: the deal's first tap, the double-tap
// guard, the armed answer and the editor's question, all timed by the engine clock.
#include "party/tap_filter.hpp"

#include "flow/text_control.hpp"
#include "game/events.hpp"
#include "party/editor_rows.hpp"
#include "party/table_events.hpp"
#include "platform/clock.hpp"
#include "platform/events.hpp"
#include "platform/scene.hpp"
#include "round/temporality.hpp"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace wordmole {

namespace {

// Whether `now` is less than `ms` after `then` (a clock that went back is past it).
bool within(std::int64_t then, std::int64_t now, std::int64_t ms)
{
    return now >= then && now - then < ms;
}

// A vote, its take-back, the next speaker, a seat chosen, the blank's guess: one tap each changes the round.
bool changes_round_on_one_tap(const platform::Element& button)
{
    static constexpr std::string_view commands[] = {"confirm", "undoVote", "nextSpeaker", "voteSeat", "guessWord"};
    return std::find(std::begin(commands), std::end(commands), button.command()) != std::end(commands);
}

}

void TapFilter::start()
{
    const auto& ui = object().get_component<TextControl>();
    m_show_hide = ui.Button_showHide.pointer();
    m_answer = ui.Button_answer.pointer();
    m_answer_shown = ui.Text_answer.pointer();
    m_leave_editor = ui.Button_toCustom.pointer();
    m_editor_report = scene().find("Text_saveReport") != nullptr;

    auto& bus = events();
    // Asks only while the answer is hidden: a tap on a shown answer runs at once.
    m_answer_button = ArmedButton(m_answer, scene().find("Text_answerArmed"));
    m_answer_button.watch(bus, this, [](const platform::Component& me) {
        const platform::Element* shown = static_cast<const TapFilter&>(me).m_answer_shown;
        return !(shown && shown->active());
    });
    // Only a screen that a tap brought up can be under the finger of the next one;
    // a command the driver presses or calls leaves the next tap alone.
    bus.subscribe<platform::CommandStarting>([this](const auto&) { m_tap_moves_screen = m_pressing; });
    bus.subscribe<ScreenEntered>([this](const ScreenEntered& entered) {
        m_screen_at = m_tap_moves_screen ? std::optional<std::int64_t>(clock().now()) : std::nullopt;
        m_tap_moves_screen = false;
        m_asked_to_leave = false;
        m_in_editor = entered.screen == Customing;
    });
    // A new deal's first tap is nobody's double tap, however soon after the last one's hide.
    bus.subscribe<RoundDealt>([this](const auto&) { m_moved_at.reset(); });
    bus.subscribe<WordShown>([this](const auto&) { word_moved(true); });
    bus.subscribe<WordHidden>([this](const WordHidden& hidden) {
        if (m_pressing && !hidden.was_shown)
            m_hid_nothing = hidden.player;
        word_moved(hidden.was_shown);
    });
    bus.subscribe<EditorOpened>([this](const auto&) {
        m_saved_rows = editor_texts(scene());
        m_asked_to_leave = false;
    });
    bus.subscribe<EditorSaved>([this](const EditorSaved& saved) {
        // After any save, kept or failed, leaving with rows still unsaved asks again.
        m_asked_to_leave = false;
        if (saved.ok)
            m_saved_rows = editor_texts(scene());
    });
    // A deleted row is stored empty: only that row's words count as saved anew.
    bus.subscribe<PairDeleted>([this](const PairDeleted& deleted) {
        if (deleted.ok && static_cast<std::size_t>(deleted.row) < m_saved_rows.size())
            m_saved_rows[deleted.row] = {};
    });
    // Rows that changed only because the list was read again are no edits of this player.
    bus.subscribe<EditorReread>([this](const EditorReread& reread) { m_saved_rows = reread.stored; });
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
    // A finger that was aimed at the screen before lands on the one that replaced it.
    if (m_screen_at && within(*m_screen_at, now, tap_intent_ms))
        return TapOutcome::Ignored;
    // A nervous double tap on an action that changes the round on one tap runs it once.
    if (&button == m_last_one_tap && within(m_last_one_tap_at, now, tap_intent_ms))
        return TapOutcome::Ignored;
    // Other parts' buttons that hold a tap back (看答案, 結束這局, 重新設定, 重設存檔, 儲存 over a changed list).
    std::optional<TapOutcome> held;
    events().publish(TapArriving{button, now, held});
    if (held)
        return *held;

    if (&button == m_show_hide && m_moved_at && within(*m_moved_at, now, double_tap_ms))
        return TapOutcome::Ignored;
    if (&button == m_leave_editor && m_editor_report && !m_asked_to_leave && unsaved_edits()) {
        m_asked_to_leave = true;
        events().publish(LeaveAsked{});
        return TapOutcome::Asked;
    }

    m_moved_word = false;
    m_hid_nothing.reset();
    press(loop, button);
    // A hide step with no word on screen (the counter's start-up value makes the
    // first deal begin with one) would leave the player's tap doing nothing:
    // the same tap goes on to the reveal of the player now named.
    const auto players = object().get_component<Temporality>().order.size();
    if (&button == m_show_hide && m_hid_nothing && static_cast<std::size_t>(*m_hid_nothing) < players)
        press(loop, button);
    if (&button == m_show_hide && m_moved_word)
        m_moved_at = now;
    if (changes_round_on_one_tap(button)) {
        m_last_one_tap = &button;
        m_last_one_tap_at = now;
    }
    return TapOutcome::Ran;
}

void TapFilter::press(platform::FrameLoop& loop, platform::Element& button)
{
    m_pressing = true;
    loop.press(button);
    m_pressing = false;
}

void TapFilter::word_moved(bool by_a_word)
{
    if (m_pressing)
        m_moved_word = m_moved_word || by_a_word;
    else
        m_moved_at.reset();  // a press of its own, not a tap: the next tap is nobody's double tap
}

bool TapFilter::unsaved_edits() const
{
    return editor_texts(scene()) != m_saved_rows;
}

}
