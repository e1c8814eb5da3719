// Players get told why 開始遊戲 or a vote did nothing, until they change what they typed.
#pragma once

#include "party/message.hpp"
#include "platform/component.hpp"
#include "platform/element.hpp"

namespace wordmole {

class RefusalReasons final : public platform::Component {
public:
    void start() override;
    void update() override;  // a reason goes once a field it is about changes

private:
    Message m_message;
    platform::Element* m_start_label = nullptr;
    platform::Element* m_vote_label = nullptr;
};

}
