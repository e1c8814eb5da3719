// Players get the name of the seat a vote revealed: beside the game's 3號玩家是臥底, 3號 美玲 是臥底.
#pragma once

#include "platform/component.hpp"
#include "platform/element.hpp"

#include <utility>
#include <vector>

namespace wordmole {

class NamedReveal final : public platform::Component {
public:
    void start() override;
    void update() override;  // follows the identity line as the screens switch it

private:
    // A counted vote as (player, role code); player 0 for none.
    using Reveal = std::pair<int, int>;

    void draw();

    platform::Element* m_label = nullptr;
    Reveal m_shown{0, 0};          // the vote the identity line reveals now
    std::vector<Reveal> m_before;  // per counted vote of the round, what was revealed before it
};

}
