// Players get told when the custom list they chose is empty and the round uses built-in list 1.
#pragma once

#include "platform/component.hpp"
#include "platform/element.hpp"

namespace wordmole {

class RoundNotice final : public platform::Component {
public:
    void start() override;

private:
    platform::Element* m_label = nullptr;
};

}
