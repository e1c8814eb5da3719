// Players get − and + beside each count field and the number of players the counts make.
#pragma once

#include "platform/component.hpp"
#include "platform/element.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class FrameLoop;
}

namespace wordmole {

class CountSteps final : public platform::Component {
public:
    void start() override;  // finds its elements; a scene without them steps nothing
    // Binds the commands its buttons carry, as the table gets the part.
    void bind_commands(platform::FrameLoop& loop);
    void update() override;  // the total follows whatever the fields hold, typed or stepped

    // A tap on one of the − and + buttons: its field's count goes one down or up.
    void step(platform::Element& pressed);

    // The field's text after one step of `delta`: an empty field counts as 0, the
    // count stays within `least` (the fewest of its role a round takes) and `most`
    // (what the other fields leave of the most players a round takes); nothing
    // when the text is no count to step (not a number) or the step changes nothing.
    static std::optional<std::string> stepped(std::string_view text, int delta, int least, std::int64_t most);
    // "共 N 人" for the three fields' texts; nothing while one of them holds no
    // count (not a number, or below 0). An empty field counts as 0.
    static std::optional<std::string> total(const std::array<std::string, 3>& texts);

private:
    struct Stepper {
        const char* less;  // the buttons' scene names
        const char* more;
        int least = 0;  // the fewest of its role a round takes
        platform::Element* field = nullptr;
    };

    std::array<Stepper, 3> m_steppers{};
    platform::Element* m_total = nullptr;
};

}
