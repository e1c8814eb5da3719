// Players get told who starts the discussion, drawn without touching the game's own draws.
#include "party/first_speaker.hpp"

#include "game/events.hpp"
#include "party/player_names.hpp"
#include "party/seat_names.hpp"
#include "party/table_events.hpp"
#include "platform/events.hpp"
#include "platform/json.hpp"
#include "platform/random.hpp"
#include "platform/scene.hpp"
#include "round/temporality.hpp"

#include <utility>
#include <vector>

namespace wordmole {

namespace {

// Mixed into the first speaker's seed so his draw is not the next round's deal.
constexpr std::uint64_t speaker_salt = 0x5BEAC0DE2A11F00Dull;

}

void FirstSpeaker::start()
{
    m_label = scene().find("Text_firstSpeaker");
    auto& bus = events();
    bus.subscribe<ScreenEntered>([this](const ScreenEntered& entered) {
        if (entered.screen == Discuss && !std::exchange(m_resumed, false))
            draw();
    });
    // Drawn anew when the discussion opens: until then the last round's seat, which may not be
    // one of this round, is not kept with it.
    bus.subscribe<RoundDealt>([this](const auto&) { m_drawn = false; });
    // A vote may put him out or decide the round; taking it back may undo either.
    bus.subscribe<VoteCounted>([this](const auto&) { show(); });
    bus.subscribe<VoteTakenBack>([this](const auto&) { show(); });
    // The blank's right guess decides the round, as a verdict does.
    bus.subscribe<BlankGuessWon>([this](const auto&) { show(); });
    bus.subscribe<RoundKeeping>([this](const RoundKeeping& keeping) {
        platform::Json kept = platform::Json::object();
        kept["player"] = m_player && m_drawn ? platform::Json(*m_player) : platform::Json(nullptr);
        kept["shown"] = m_label && m_label->active();
        keeping.parts["firstSpeaker"] = std::move(kept);
    });
    // The seat drawn, and whether its line shows.
    const auto kept_piece = [](const platform::Json& parts, const Temporality& round) {
        const auto& kept = parts.at("firstSpeaker");
        const auto& player = kept.at("player");
        const bool shown = kept.at("shown").get<bool>();
        const std::optional<int> seat = player.is_null() ? std::nullopt : std::optional<int>(player.get<int>());
        require_kept(!seat || (*seat >= 1 && static_cast<std::size_t>(*seat) <= round.order.size()), "the seat drawn");
        return std::pair(seat, shown);
    };
    bus.subscribe<RoundResuming>([this, kept_piece](const RoundResuming& resuming) {
        const auto kept = resuming.piece("firstSpeaker", kept_piece);
        if (!kept)
            return;
        const auto [player, shown] = *kept;
        m_player = player;
        m_drawn = player.has_value();
        m_resumed = resuming.discussing;
        if (!m_label)
            return;
        if (m_player)
            m_label->set_text(line(*m_player, seat_name(object(), *m_player)));
        m_label->set_active(shown);
    });
}

std::string FirstSpeaker::line(int player, std::string_view name)
{
    return "由 " + seat_with_name(player, name) + " 先描述";
}

void FirstSpeaker::draw()
{
    m_player.reset();
    m_drawn = true;
    // A scene without the label has the feature off, and draws nothing.
    if (!m_label)
        return;
    const auto& order = object().get_component<Temporality>().order;
    std::vector<int> living;
    for (std::size_t seat = 0; seat < order.size(); ++seat) {
        if (order[seat] != role_out)
            living.push_back(static_cast<int>(seat) + 1);
    }
    if (!living.empty()) {
        // A copy of the game's seed sequence: the draws of later presses stay as they were.
        platform::RandomSource fork = random();
        platform::Random peek = fork.make_generator();
        const auto seed = static_cast<std::uint64_t>(peek.range(0, 1 << 30)) ^ speaker_salt;
        platform::Random pick(seed);
        m_player = living.at(static_cast<std::size_t>(pick.range(0, static_cast<int>(living.size()))));
        m_label->set_text(line(*m_player, seat_name(object(), *m_player)));
    }
    show();
    events().publish(FirstSpeakerDrawn{m_player});
}

void FirstSpeaker::show()
{
    if (!m_label)
        return;
    const auto& round = object().get_component<Temporality>();
    const auto seat = m_player ? static_cast<std::size_t>(*m_player - 1) : round.order.size();
    m_label->set_active(seat < round.order.size() && round.order[seat] != role_out && !round.stopGame);
}

}
