// Players who forgot their word see it once more: 忘記詞了, the seat picked on the seat buttons
// (only seats still in), the phone handed to that seat, a tap shows the word as the deal showed
// it and a tap hides it, with the deal's guard against a double tap.
#pragma once

#include "platform/component.hpp"
#include "platform/element.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {
class FrameLoop;
}

namespace wordmole {

class SecondLook final : public platform::Component {
public:
    void start() override;
    // Binds the commands its buttons carry, as the table gets the part.
    void bind_commands(platform::FrameLoop& loop);
    void update() override;  // follows the vote field as the screens switch it

    // The seat buttons pick the seat that looks (the command "lookAgain").
    void begin();
    // Shows the seat's word, or hides it and ends the look (the command "lookShowHide").
    void show_hide();
    // Back to the discussion before the word shows (the command "cancelLook").
    void cancel();

    // A seat is being picked or handed the phone.
    bool busy() const { return m_picking || m_seat.has_value(); }
    // The seats that looked again this round, each once, in the order they first did.
    const std::vector<int>& looked() const { return m_looked; }

private:
    bool open() const;
    void stop();
    void draw();

    platform::Element* m_ask = nullptr;
    platform::Element* m_button = nullptr;
    platform::Element* m_hint = nullptr;
    platform::Element* m_cancel = nullptr;
    platform::Element* m_cover = nullptr;
    platform::Element* m_handover = nullptr;
    platform::Element* m_remind = nullptr;
    platform::Element* m_word = nullptr;
    platform::Element* m_show_hide = nullptr;
    platform::Element* m_back = nullptr;

    bool m_picking = false;
    std::optional<int> m_seat;  // handed the phone
    bool m_shown = false;       // its word shows
    std::vector<int> m_looked;
    std::optional<std::int64_t> m_tapped_at;  // the pick's or the last show or hide's tap
};

}
