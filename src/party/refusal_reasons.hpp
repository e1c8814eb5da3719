// Players get told why 開始遊戲 or a vote did nothing, until they change what they typed.
#pragma once

#include "party/message.hpp"
#include "platform/component.hpp"
#include "platform/element.hpp"

#include <string_view>

namespace wordmole {

// Told when the list a round would deal from holds no whole pair.
inline constexpr std::string_view no_pair_reason = "這個題庫沒有題目了";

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
