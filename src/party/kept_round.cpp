// Reading a kept round back: each value checked against what this build could have written,
// so a damaged or foreign file is dropped whole rather than resumed in part.
#include "party/kept_round.hpp"

#include "round/round_json.hpp"
#include "round/set_up.hpp"

namespace wordmole {

namespace {

using platform::Json;

// The rest state before the reveal of the player whose turn it is: a word on
// screen when the round was kept is hidden again, so no reload shows one.
int rest_step(int step)
{
    if (step % 4 == 1)
        step -= 2;
    return step < 3 ? 3 : step;
}

void require(bool holds, const char* why)
{
    if (!holds)
        throw Unreadable{why};
}

}

bool read_kept_round(std::string_view text, const std::string& build, KeptRound& kept)
{
    const Json file = Json::parse(text);
    require(file.is_object(), "not an object");
    if (file.at("format").get<int>() != kept_round_format || file.at("build").get<std::string>() != build)
        return false;
    Temporality& round = kept.round;
    round.set_state(round_from_json(file.at("round")));
    const int players = static_cast<int>(round.order.size());
    require(players == round.int_total && players >= 3 && players <= max_players,
            "the seats do not match the player count");
    for (const int role : round.order)
        require(role >= role_civilian && role <= role_out, "a seat holds no role");
    require(round.cipher_people && round.cipher_spy, "the round has no words");
    require(survivors_fit({round.int_people, round.int_spy, round.int_whiteboard}, round.order,
                          {round.int_survival_people, round.int_survival_spy, round.int_survival_whiteboard},
                          round.int_survival_total),
            "the survivors do not match the seats");

    const std::string word = file.at("screen").get<std::string>();
    require(word == "distribute" || word == "discuss", "no round screen");
    kept.screen = word == "discuss" ? Discuss : Distribute;
    int step = file.at("step").get<int>();
    if (kept.screen == Distribute) {
        step = rest_step(step);
        require(step % 4 == 3 && step < 4 * players + 3, "the deal's counter is out of the round");
    } else {
        require(step >= 4 * players + 3, "the deal's counter is before the discussion");
        // A tap or two may land after the last hide, before the discussion hides the button.
        require(step <= 4 * players + 7, "the deal's counter is past the discussion");
    }
    kept.step = step;
    kept.texts = file.at("texts");
    for (const char* key : {"playerNumber", "survival", "identity", "heading", "answer"})
        kept.texts.at(key).get<std::string>();
    const Json& shown = file.at("shown");
    kept.shown = {shown.at("identity").get<bool>(), shown.at("answer").get<bool>(), shown.at("entry").get<bool>(),
                  shown.at("confirm").get<bool>()};
    kept.parts = file.at("parts");
    require(kept.parts.is_object(), "no parts");
    return true;
}

}
