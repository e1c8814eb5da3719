// Players get the name of the seat a vote revealed: beside the game's 3號玩家是臥底, 3號 美玲 是臥底.
#pragma once

#include "platform/component.hpp"
#include "platform/element.hpp"

#include <vector>

namespace wordmole {

class NamedReveal final : public platform::Component {
public:
    void start() override;
    void update() override;  // follows the identity line as the screens switch it

private:
    void draw();

    platform::Element* m_label = nullptr;
    // What the identity line reveals, as player and role code (player 0: nobody): first as
    // the round was dealt, then one entry per counted vote; the last is what it shows now.
    std::vector<int> m_reveals = {0, 0};
};

}
