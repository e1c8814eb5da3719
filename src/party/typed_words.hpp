// Players get told, beside the two typed words, that the last round used them, and a button that empties both.
#pragma once

#include "platform/component.hpp"
#include "platform/element.hpp"

#include <optional>
#include <string>
#include <utility>

namespace platform {
class FrameLoop;
}

namespace wordmole {

class TypedWords final : public platform::Component {
public:
    void start() override;
    // Binds the commands its buttons carry, as the table gets the part.
    void bind_commands(platform::FrameLoop& loop);
    void update() override;  // the notice goes once either field changes

    // Empties both typed words; the notice goes with them.
    void clear();

private:
    std::pair<std::string, std::string> typed() const;
    void hide();

    platform::Element* m_people = nullptr;
    platform::Element* m_spy = nullptr;
    platform::Element* m_notice = nullptr;                      // the line and the clear button, together
    std::optional<std::pair<std::string, std::string>> m_last;  // the typed words the last round was dealt from
};

}
