// Players get the round told back once it is won: the votes in order and both words.
#include "party/round_recap.hpp"

#include "game/events.hpp"
#include "party/player_names.hpp"
#include "party/scores.hpp"
#include "party/seat_names.hpp"
#include "party/second_look.hpp"
#include "party/table_events.hpp"
#include "platform/events.hpp"
#include "platform/frame_loop.hpp"
#include "platform/json.hpp"
#include "platform/rich_text.hpp"
#include "platform/scene.hpp"
#include "round/temporality.hpp"

namespace wordmole {

namespace {

// The votes a kept round tells back, each a seat now out with the role it had.
std::vector<std::pair<int, int>> kept_outs(const platform::Json& parts, const Temporality& round)
{
    if (!parts.contains("recap"))
        return {};
    const auto outs = parts.at("recap").get<std::vector<std::pair<int, int>>>();
    const int players = static_cast<int>(round.order.size());
    require_kept(outs.size() <= round.order.size(), "the votes told back");
    for (const auto& [seat, role] : outs)
        require_kept(seat >= 1 && seat <= players && round.order.at(seat - 1) == role_out && role >= role_civilian
                         && role <= role_blank,
                     "a vote told back");
    return outs;
}

}

std::string RoundRecap::text(const std::vector<std::pair<int, int>>& outs, const std::function<std::string(int)>& label,
                             const std::string& people_word, const std::string& spy_word)
{
    std::string text;
    for (std::size_t vote = 0; vote < outs.size(); ++vote) {
        const auto [seat, role] = outs[vote];
        if (role < role_civilian || role > role_blank)
            continue;
        text += coloured(role,
                         "第" + std::to_string(vote + 1) + "位出局：" + label(seat) + "（" + role_name(role) + "）")
            + "\n";
    }
    // The words colour themselves and nothing more.
    text += "平民的詞：" + coloured(role_civilian, platform::embedded_word(people_word)) + "　臥底的詞："
        + coloured(role_spy, platform::embedded_word(spy_word));
    return text;
}

void RoundRecap::start()
{
    m_label = scene().find("Text_recap");
    auto& bus = events();
    bus.subscribe<RoundDealt>([this](const auto&) { m_outs.clear(); });
    bus.subscribe<VoteCounted>([this](const VoteCounted& vote) { m_outs.emplace_back(vote.player, vote.role); });
    bus.subscribe<VoteTakenBack>([this](const auto&) {
        if (!m_outs.empty())
            m_outs.pop_back();
        draw();
    });
    bus.subscribe<RoundKeeping>([this](const RoundKeeping& keeping) { keeping.parts["recap"] = m_outs; });
    bus.subscribe<RoundResuming>([this](const RoundResuming& resuming) {
        if (auto outs = resuming.piece("recap", kept_outs)) {
            m_outs = std::move(*outs);
            draw();
        }
    });
    bus.subscribe<BlankGuessWon>([this](const auto&) { draw(); });
    bus.subscribe<ScreenEntered>([this](const auto&) { draw(); });
    bus.subscribe<platform::CommandEnded>([this](const auto&) { draw(); });
}

void RoundRecap::draw()
{
    if (!m_label)
        return;
    // Shown once the round is won, the way the scores count it.
    const bool won = object().get_component<Scores>().round_winner().has_value();
    std::string recap;
    if (won) {
        const auto& names = object().get_component<PlayerNames>();
        const auto& round = object().get_component<Temporality>();
        recap = text(
            m_outs, [&names](int seat) { return names.seat_label(seat); }, round.cipher_people.value_or(""),
            round.cipher_spy.value_or(""));
        // Who looked at his word again, when anybody did.
        const auto& looked = object().get_component<SecondLook>().looked();
        if (!looked.empty())
            recap += "\n再看了一次詞：" + names.seats_line(looked);
    }
    // A hidden recap holds nothing: taking the verdict back leaves the screen as it was before it.
    m_label->set_text(recap);
    m_label->set_active(won);
}

}
