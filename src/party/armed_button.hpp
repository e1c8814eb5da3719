// Players get a button that asks for a second tap: its caption gives way to an
// armed line, and a second tap within the answer's arm time runs it.
#pragma once

#include "party/tap_filter.hpp"
#include "platform/element.hpp"

#include <cstdint>
#include <optional>

namespace wordmole {

class ArmedButton {
public:
    ArmedButton() = default;
    // `line` is the button's own armed caption; without either the button never asks.
    ArmedButton(platform::Element* button, platform::Element* line) : m_button(button), m_line(line) {}

    bool is(const platform::Element& element) const { return m_button && m_line && &element == m_button; }
    bool armed() const { return m_at.has_value(); }
    // Whether a tap at `now` is the second one.
    bool armed_at(std::int64_t now) const { return m_at && now >= *m_at && now - *m_at <= answer_arm_ms; }

    void arm(std::int64_t now)
    {
        m_at = now;
        if (m_button->child_count() > 0)
            m_button->child(0).set_active(false);
        m_line->set_active(true);
    }
    void disarm()
    {
        if (!m_at)
            return;
        m_at.reset();
        if (m_button->child_count() > 0)
            m_button->child(0).set_active(true);
        m_line->set_active(false);
    }
    // The page's clock: the arm runs out (or the clock went back).
    void tick(std::int64_t now)
    {
        if (m_at && !armed_at(now))
            disarm();
    }

private:
    platform::Element* m_button = nullptr;
    platform::Element* m_line = nullptr;
    std::optional<std::int64_t> m_at;
};

}
