// Round state shared by every round command; one instance on "CenterControl".
#pragma once

#include "platform/component.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wordmole {

// Role codes held in `order`.
inline constexpr int role_civilian = 0;
inline constexpr int role_spy = 1;
inline constexpr int role_blank = 2;
inline constexpr int role_out = 3;

// The colour of each role's texts, by role code (civilian, spy, blank).
inline constexpr const char* role_colours[] = {"#5EBCF0FF", "#FF6F6FFF", "#F8FF81FF"};

// Each role's name as players read it, by role code (civilian, spy or blank); none for other codes.
inline const char* role_name(int role)
{
    constexpr const char* names[] = {"平民", "臥底", "白板"};
    return role >= role_civilian && role <= role_blank ? names[role] : nullptr;
}

// `text` in the colour of `role` (civilian, spy or blank), as colour markup for a text label.
inline std::string coloured(int role, const std::string& text)
{
    return std::string("<color=") + role_colours[role] + ">" + text + "</color>";
}

// The round's fields as a value: what the kept round, a vote to take back and
// the driver's report hold. Its one mapping to and from JSON is round_json.hpp.
struct RoundState {
    int int_people = 0;           // civilians dealt this round
    int int_spy = 0;              // spies dealt
    int int_whiteboard = 0;       // blanks dealt
    int int_total = 0;            // players this round
    int int_survival_people = 0;  // civilians not yet voted out
    int int_survival_spy = 0;
    int int_survival_whiteboard = 0;
    int int_survival_total = 0;                // never below 0
    std::vector<int> order;                    // role code per player, index = player number - 1
    std::optional<std::string> cipher_people;  // civilians' word
    std::optional<std::string> cipher_spy;     // spies' word
    bool stopGame = false;                     // verdict latch: set at the first verdict, cleared by end()
    std::optional<std::string> customPart;     // nothing until the editor is first opened

    friend bool operator==(const RoundState&, const RoundState&) = default;
};

// Each field of a round under its name, in the order the driver reports them.
// Every copy of the round goes through this list, so a new field is one line here.
template<class Round, class Visit>
void each_round_field(Round& round, Visit&& visit)
{
    visit("int_people", round.int_people);
    visit("int_spy", round.int_spy);
    visit("int_whiteboard", round.int_whiteboard);
    visit("int_total", round.int_total);
    visit("int_survival_people", round.int_survival_people);
    visit("int_survival_spy", round.int_survival_spy);
    visit("int_survival_whiteboard", round.int_survival_whiteboard);
    visit("int_survival_total", round.int_survival_total);
    visit("order", round.order);
    visit("cipher_people", round.cipher_people);
    visit("cipher_spy", round.cipher_spy);
    visit("stopGame", round.stopGame);
    visit("customPart", round.customPart);
}

// The round in progress, on "CenterControl".
class Temporality final : public platform::Component, public RoundState {
public:
    Temporality() = default;
    explicit Temporality(RoundState state) : RoundState(std::move(state)) {}

    const RoundState& state() const { return *this; }
    void set_state(RoundState state) { static_cast<RoundState&>(*this) = std::move(state); }
};
}
