// Players get told who starts the discussion: a living player drawn as the discussion opens,
// named while he is still in and the round undecided.
#pragma once

#include "platform/component.hpp"
#include "platform/element.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace wordmole {

class FirstSpeaker final : public platform::Component {
public:
    void start() override;

    // The player drawn, whether or not the line still shows him.
    std::optional<int> first_speaker() const { return m_player; }

    // The line for player number `player`.
    static std::string line(int player, std::string_view name = {});

private:
    void draw();
    void show();

    platform::Element* m_label = nullptr;
    std::optional<int> m_player;
    bool m_resumed = false;  // a resumed discussion keeps the speaker it had
    bool m_drawn = false;    // m_player was drawn for the round in progress
};

}
