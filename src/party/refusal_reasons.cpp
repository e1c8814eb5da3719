// Players get told why 開始遊戲 or a vote did nothing: the set-up's own reason (or another part's), or the
// numbers a vote takes.
#include "party/refusal_reasons.hpp"

#include "flow/text_control.hpp"
#include "game/events.hpp"
#include "party/player_names.hpp"
#include "party/seat_names.hpp"
#include "party/table_events.hpp"
#include "platform/events.hpp"
#include "platform/scene.hpp"

#include <string>

namespace wordmole {

void RefusalReasons::start()
{
    m_start_label = scene().find("Text_startReason");
    m_vote_label = scene().find("Text_voteReason");
    const auto& ui = object().get_component<TextControl>();

    auto& bus = events();
    const auto show_start = [this, &ui](const std::string& reason) {
        if (!m_start_label || !ui.InputField_people || !ui.InputField_spy || !ui.InputField_whiteboard)
            return;
        m_message.show(*m_start_label, reason,
                       {ui.InputField_people.pointer(), ui.InputField_spy.pointer(), ui.InputField_whiteboard.pointer(),
                        ui.InputField_customPeople.pointer(), ui.InputField_customSpy.pointer(),
                        ui.Dropdown_puzzle.pointer()});
    };
    bus.subscribe<StartRefused>([show_start](const StartRefused& refused) { show_start(refused.reason); });
    bus.subscribe<StartReason>([show_start](const StartReason& news) { show_start(news.text); });
    // A hand-edited save can leave a built-in list without a pair: nothing refills it until one is drawn.
    bus.subscribe<PairNotTaken>([show_start](const PairNotTaken& missed) {
        if (missed.no_pair)
            show_start(std::string(no_pair_reason));
    });
    bus.subscribe<VoteRefused>([this, &ui](const VoteRefused& refused) {
        m_message.hide();
        if (!m_vote_label)
            return;
        // One already out is told by the identity line itself; a named seat gets
        // his name beside it, since 他已經掛了 does not say who.
        if (refused.why == VoteRefusal::AlreadyOut) {
            const std::string name = seat_name(object(), refused.player);
            if (name.empty())
                m_vote_label->set_active(false);
            else
                m_message.show(*m_vote_label, seat_as_subject(refused.player, name) + "已經出局了",
                               {ui.InputField_discuss.pointer()});
            return;
        }
        m_message.show(*m_vote_label, "請輸入 1 到 " + std::to_string(refused.players) + " 的號碼",
                       {ui.InputField_discuss.pointer()});
    });
    bus.subscribe<RoundDealt>([this](const auto&) { m_message.hide(); });
    bus.subscribe<VoteCounted>([this](const auto&) { m_message.hide(); });
    bus.subscribe<VoteTakenBack>([this](const auto&) { m_message.hide(); });
    bus.subscribe<ScreenEntered>([this](const auto&) { m_message.hide(); });
}

void RefusalReasons::update()
{
    m_message.follow();
}

}
