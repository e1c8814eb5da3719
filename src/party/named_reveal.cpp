// Players get the name of the seat a vote revealed, on a line of its own under the game's identity
// line, which says only the number: shown while that line reveals a named seat.
#include "party/named_reveal.hpp"

#include "flow/text_control.hpp"
#include "game/events.hpp"
#include "party/player_names.hpp"
#include "party/seat_names.hpp"
#include "party/table_events.hpp"
#include "platform/events.hpp"
#include "platform/frame_loop.hpp"
#include "platform/json.hpp"
#include "platform/scene.hpp"
#include "round/temporality.hpp"

namespace wordmole {

void NamedReveal::start()
{
    m_label = scene().find("Text_identityName");
    if (!m_label)
        return;
    auto& bus = events();
    // A new round reveals nobody yet (ended, the identity line is off until it does).
    bus.subscribe<RoundDealt>([this](const auto&) { m_reveals = {0, 0}; });
    bus.subscribe<VoteCounted>([this](const VoteCounted& vote) {
        m_reveals.push_back(vote.player);
        m_reveals.push_back(vote.role);
    });
    // The identity line now says 沒有這個人 or 他已經掛了: it reveals nobody.
    bus.subscribe<VoteRefused>([this](const VoteRefused& refused) {
        if (refused.why == VoteRefusal::NoSuchPlayer || refused.why == VoteRefusal::AlreadyOut)
            m_reveals.end()[-2] = 0;
    });
    // The take-back puts the identity line back as it was before the vote, and this line with it.
    bus.subscribe<VoteTakenBack>([this](const auto&) {
        if (m_reveals.size() > 2)
            m_reveals.resize(m_reveals.size() - 2);
        draw();
    });
    bus.subscribe<RoundKeeping>([this](const RoundKeeping& keeping) { keeping.parts["namedReveal"] = m_reveals; });
    bus.subscribe<RoundResuming>([this](const RoundResuming& resuming) {
        m_reveals = {0, 0};
        // A round kept by a build without this line has none to show.
        if (const auto kept = resuming.parts.find("namedReveal")) {
            auto reveals = kept->get<std::vector<int>>();
            if (reveals.size() >= 2 && reveals.size() % 2 == 0)
                m_reveals = std::move(reveals);
        }
        draw();
    });
    // What a command changed shows at once, not a frame later.
    bus.subscribe<platform::CommandEnded>([this](const auto&) { draw(); });
}

void NamedReveal::update()
{
    if (m_label)
        draw();
}

void NamedReveal::draw()
{
    const auto& identity = object().get_component<TextControl>().Text_identity;
    const int player = m_reveals.end()[-2];
    const int role = m_reveals.back();
    const std::string name = player > 0 ? seat_name(object(), player) : "";
    const char* revealed = role_name(role);
    const bool shown = identity && identity->active() && !name.empty() && revealed;
    if (shown)
        m_label->set_text(coloured(role, seat_as_subject(player, name) + "是" + revealed));
    m_label->set_active(shown);
}

}
