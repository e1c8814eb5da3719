// Players get the blank's last guess, a house rule turned on at set-up: a blank
// voted out while the round is undecided may name the civilians' word, and
// naming it wins the round for the blanks.
#pragma once

#include "party/kept_file.hpp"
#include "platform/component.hpp"
#include "platform/element.hpp"
#include "platform/json.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace platform {
class FrameLoop;
}

namespace wordmole {

class Temporality;

// The house rule's file name in the data directory (its storage key on the page).
inline constexpr const char* blank_guess_file_name = "BlankGuess.json";

class BlankGuess final : public platform::Component {
public:
    void start() override;
    // Binds the commands its buttons carry, as the table gets the part.
    void bind_commands(platform::FrameLoop& loop);

    // Turns the house rule on or off (the command "toggleBlankGuess"); kept in its own file.
    void toggle();
    // Judges what the blank typed into the guess field (the command "guessWord").
    void guess();

    bool rule_on() const { return m_rule; }
    // The blank being asked for the word, while the question is open.
    std::optional<int> asking() const;
    // What the latest answered guess came to: "won", "wrong", or nothing.
    std::optional<std::string> outcome() const;

private:
    enum class Status { Asking, Wrong, Won };
    // One blank voted out under the rule, at the vote that made `votes` votes counted.
    struct Asked {
        int player = 0;
        int votes = 0;
        Status status = Status::Asking;
    };

    // The piece of a kept round, checked against `round`; throws platform::Json::exception otherwise.
    struct Kept {
        int votes = 0;
        std::optional<Asked> asked;
    };
    static Kept kept_piece(const platform::Json& parts, const Temporality& round);

    void draw();

    platform::Element* m_switch_on = nullptr;
    platform::Element* m_switch_off = nullptr;
    platform::Element* m_group = nullptr;
    platform::Element* m_ask = nullptr;
    platform::Element* m_field = nullptr;
    platform::Element* m_result = nullptr;

    bool m_rule = false;
    KeptSwitch m_kept_rule{blank_guess_file_name, false};
    int m_votes = 0;               // votes counted this round and not taken back
    std::optional<Asked> m_asked;  // the latest blank asked this round
};

}
