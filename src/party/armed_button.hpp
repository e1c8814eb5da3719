// Players get a button that asks for a second tap: its caption gives way to an
// armed line, and a second tap that is not the tail of the first, within the
// arm time, runs it. Every two-tap button of the table is one of these.
#pragma once

#include "game/events.hpp"
#include "party/table_events.hpp"
#include "party/tap_outcome.hpp"
#include "platform/clock.hpp"
#include "platform/component.hpp"
#include "platform/element.hpp"
#include "platform/events.hpp"
#include "platform/frame_loop.hpp"

#include <cstdint>
#include <optional>
#include <utility>

namespace wordmole {

class ArmedButton {
public:
    ArmedButton() = default;
    // `line` is the button's own armed caption; without either the button never asks.
    ArmedButton(platform::Element* button, platform::Element* line) : m_button(button), m_line(line) {}

    // Whether `owner`, the part the button belongs to, has a tap confirmed now.
    using Asks = bool (*)(const platform::Component& owner);

    // Decides the taps on the button while `asks` says a tap must be confirmed (always
    // without it); any command a player runs (this one too), a new screen or the arm
    // running out ends the question.
    void watch(platform::Events& bus, const platform::Component* owner = nullptr, Asks asks = nullptr)
    {
        bus.subscribe<TapArriving>([this, owner, asks](const TapArriving& tap) {
            if (is(tap.button) && (!asks || asks(*owner)))
                tap.held = hold(tap.now);
        });
        bus.subscribe<platform::CommandStarting>([this](const auto&) { disarm(); });
        bus.subscribe<platform::ClockTicked>([this](const platform::ClockTicked& tick) { this->tick(tick.now); });
        bus.subscribe<ScreenEntered>([this](const auto&) { disarm(); });
    }

    bool is(const platform::Element& element) const { return m_button && m_line && &element == m_button; }
    bool armed() const { return m_at.has_value(); }
    platform::Element* button() const { return m_button; }

    void disarm()
    {
        if (!m_at)
            return;
        m_at.reset();
        show(false);
    }

private:
    // What a tap at `now` comes to: nothing for the tail of the arming tap, the
    // command for a second tap in time, else a new arming.
    std::optional<TapOutcome> hold(std::int64_t now)
    {
        if (m_at && now >= *m_at && now - *m_at < tap_intent_ms)
            return TapOutcome::Ignored;
        if (in_time(now))
            return std::nullopt;
        arm(now);
        return TapOutcome::Armed;
    }
    bool in_time(std::int64_t now) const { return m_at && now >= *m_at && now - *m_at <= arm_ms; }
    void arm(std::int64_t now)
    {
        m_at = now;
        show(true);
    }
    // The armed line in place of the caption, or the caption back.
    void show(bool armed)
    {
        if (m_button->child_count() > 0)
            m_button->child(0).set_active(!armed);
        m_line->set_active(armed);
    }
    // The page's clock: the arm runs out (or the clock went back).
    void tick(std::int64_t now)
    {
        if (m_at && !in_time(now))
            disarm();
    }

    platform::Element* m_button = nullptr;
    platform::Element* m_line = nullptr;
    std::optional<std::int64_t> m_at;
};

}
