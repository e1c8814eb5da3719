// Players get a mistaken vote back: each tap on the take-back button restores
// the round as it stood before the latest counted vote.
#pragma once

#include "platform/component.hpp"
#include "platform/element.hpp"
#include "platform/json.hpp"
#include "round/temporality.hpp"

#include <optional>
#include <string>
#include <vector>

namespace platform {
class FrameLoop;
}

namespace wordmole {

class Main;
class TextControl;

class VoteHistory final : public platform::Component {
public:
    void start() override;
    // Binds the commands its buttons carry, as the table gets the part.
    void bind_commands(platform::FrameLoop& loop);
    void update() override;  // follows the screen: the button shows on the discussion only

    // Takes back the latest counted vote of the round, if any (the command "undoVote").
    void undoVote();

    std::size_t votes_to_take_back() const { return m_votes.size(); }

private:
    // Everything one counted vote can change, as it was just before the vote.
    struct Before {
        RoundState round;
        std::string survival_line;
        std::string identity_line;
        bool identity_on = false;
        std::string heading;
        bool entry_on = false;
        bool confirm_on = false;
    };
    Before snapshot() const;
    // A vote as the kept round holds it, and back.
    static platform::Json to_json(const Before& before);
    static Before from_json(const platform::Json& kept);
    // The votes a kept round holds, each checked against `round`; throws platform::Json::exception otherwise.
    static std::vector<Before> kept_votes(const platform::Json& parts, const Temporality& round);
    void restore(const Before& before);
    void show_button();

    Main* m_main = nullptr;
    TextControl* m_ui = nullptr;
    Temporality* m_round = nullptr;
    platform::Element* m_button = nullptr;

    std::string m_screen;            // the state word seen in the last frame
    std::vector<Before> m_votes;     // counted votes of this round, latest last
    std::optional<Before> m_before;  // taken as every vote starts
};

}
