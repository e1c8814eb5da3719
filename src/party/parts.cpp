// Which parts a table gets, in the order they run: a new part is one line here.
#include "party/parts.hpp"

#include "party/armed_end.hpp"
#include "party/back_gesture.hpp"
#include "party/count_steps.hpp"
#include "party/editor_report.hpp"
#include "party/first_speaker.hpp"
#include "party/list_line.hpp"
#include "party/list_reread.hpp"
#include "party/pair_counts.hpp"
#include "party/pair_delete.hpp"
#include "party/redeal.hpp"
#include "party/refusal_reasons.hpp"
#include "party/round_keeper.hpp"
#include "party/round_notice.hpp"
#include "party/save_reset.hpp"
#include "party/seat_list.hpp"
#include "party/tap_filter.hpp"
#include "party/typed_words.hpp"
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
    center.add_component<ListLine>();
    auto& count_steps = center.add_component<CountSteps>();
    center.add_component<RoundNotice>();
    auto& typed_words = center.add_component<TypedWords>();
    auto& pair_delete = center.add_component<PairDelete>();
    auto& reset = center.add_component<SaveReset>();
    center.add_component<ListReread>();
    center.add_component<ArmedEnd>();
    auto& redeal = center.add_component<Redeal>();
    center.add_component<BackGesture>();
    // Last: it keeps what the others made of each change.
    center.add_component<RoundKeeper>();

    // The take-back is the table's own: it does not count as a player's action
    // that ends an armed answer.
    loop.bind(
        "undoVote", [&history](platform::Element&) { history.undoVote(); }, platform::FrameLoop::Heard::No);
    loop.bind("clearTypedWords", [&typed_words](platform::Element&) { typed_words.clear(); });
    loop.bind("stepCount", [&count_steps](platform::Element& pressed) { count_steps.step(pressed); });
    loop.bind("deletePair", [&pair_delete](platform::Element& pressed) { pair_delete.remove(pressed); });
    loop.bind("resetSave", [&reset](platform::Element&) { reset.resetSave(); });
    loop.bind("redeal", [&redeal](platform::Element&) { redeal.redeal(); });
}

}
