// Which parts a table gets, in the order they run: a new part is one line here.
#include "party/parts.hpp"

#include "party/editor_report.hpp"
#include "party/first_speaker.hpp"
#include "party/pair_counts.hpp"
#include "party/refusal_reasons.hpp"
#include "party/round_keeper.hpp"
#include "party/round_notice.hpp"
#include "party/seat_list.hpp"
#include "party/tap_filter.hpp"
#include "party/vote_history.hpp"

namespace wordmole {

void add_parts(platform::Element& center, platform::FrameLoop& loop)
{
    center.add_component<TapFilter>();
    auto& history = center.add_component<VoteHistory>();
    center.add_component<FirstSpeaker>();
    center.add_component<SeatList>();
    center.add_component<RefusalReasons>();
    center.add_component<EditorReport>();
    center.add_component<PairCounts>();
    center.add_component<RoundNotice>();
    // Last: it keeps what the others made of each change.
    center.add_component<RoundKeeper>();

    // The take-back is the table's own: it does not count as a player's action
    // that ends an armed answer.
    loop.bind(
        "undoVote", [&history](platform::Element&) { history.undoVote(); }, platform::FrameLoop::Heard::No);
}

}
