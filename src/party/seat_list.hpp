// Players get every seat's role once the round is decided or its answer is out.
#pragma once

#include "platform/component.hpp"
#include "platform/element.hpp"

#include <string>
#include <vector>

namespace wordmole {

class SeatList final : public platform::Component {
public:
    void start() override;
    void update() override;

    // Every seat with the role it was dealt, in its colour; seats voted out are
    // marked. `dealt` is the deal of the round, `order` the role codes now.
    // `names`: each seat's name, seat 1 first; seats past its end have none.
    static std::string line(const std::vector<int>& dealt, const std::vector<int>& order,
                            const std::vector<std::string>& names = {});

private:
    void draw();

    platform::Element* m_label = nullptr;
    std::vector<int> m_dealt;  // the deal of the round, kept past the votes
};

}
