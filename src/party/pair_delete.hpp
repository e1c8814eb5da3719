// Players get a delete control on each editor row that removes the pair stored there at once.
#pragma once

#include "platform/component.hpp"
#include "platform/element.hpp"

#include <vector>

namespace platform {
class FrameLoop;
}

namespace wordmole {

class PairDelete final : public platform::Component {
public:
    void start() override;
    // Binds the commands its buttons carry, as the table gets the part.
    void bind_commands(platform::FrameLoop& loop);
    void update() override;  // a row's control shows while the row holds a word or a stored pair

    // Stores two empty words at the row of `pressed` (a child of that row) and empties its fields.
    void remove(platform::Element& pressed);

private:
    void note_stored(bool replace);

    std::vector<bool> m_stored;  // per row: a pair is stored there, as far as the editor has seen
};

}
