// Which parts a table gets, in the order they run: a new part is one line here.
#include "party/parts.hpp"

#include "party/armed_end.hpp"
#include "party/back_gesture.hpp"
#include "party/blank_guess.hpp"
#include "party/count_steps.hpp"
#include "party/discussion_timer.hpp"
#include "party/editor_report.hpp"
#include "party/first_speaker.hpp"
#include "party/kept_counts.hpp"
#include "party/list_line.hpp"
#include "party/list_reread.hpp"
#include "party/list_share.hpp"
#include "party/named_reveal.hpp"
#include "party/one_table.hpp"
#include "party/pair_bag.hpp"
#include "party/pair_counts.hpp"
#include "party/pair_delete.hpp"
#include "party/pair_paste.hpp"
#include "party/player_names.hpp"
#include "party/redeal.hpp"
#include "party/refusal_reasons.hpp"
#include "party/reveal_touch.hpp"
#include "party/round_keeper.hpp"
#include "party/round_notice.hpp"
#include "party/round_recap.hpp"
#include "party/save_reset.hpp"
#include "party/scores.hpp"
#include "party/seat_list.hpp"
#include "party/second_look.hpp"
#include "party/tap_filter.hpp"
#include "party/theme_choice.hpp"
#include "party/tie_vote.hpp"
#include "party/typed_words.hpp"
#include "party/update_prompt.hpp"
#include "party/version_line.hpp"
#include "party/vote_history.hpp"
#include "party/vote_seats.hpp"

namespace wordmole {

namespace {

// Adds a part to the table, with the commands it binds, if it has any.
template<class Part>
void add(platform::Element& center, platform::FrameLoop& loop)
{
    Part& part = center.add_component<Part>();
    if constexpr (requires { part.bind_commands(loop); })
        part.bind_commands(loop);
}

}

void add_parts(platform::Element& center, platform::FrameLoop& loop)
{
    add<TapFilter>(center, loop);
    add<VoteHistory>(center, loop);
    add<FirstSpeaker>(center, loop);
    add<SeatList>(center, loop);
    add<RefusalReasons>(center, loop);
    add<EditorReport>(center, loop);
    add<PairCounts>(center, loop);
    add<PairBag>(center, loop);
    // Before the parts that read the counts and the chosen list at their start.
    add<KeptCounts>(center, loop);
    add<ListLine>(center, loop);
    add<CountSteps>(center, loop);
    add<RoundNotice>(center, loop);
    add<TypedWords>(center, loop);
    add<PairDelete>(center, loop);
    add<SaveReset>(center, loop);
    add<ListReread>(center, loop);
    add<ArmedEnd>(center, loop);
    add<Redeal>(center, loop);
    add<BackGesture>(center, loop);
    add<DiscussionTimer>(center, loop);
    add<BlankGuess>(center, loop);
    add<RevealTouch>(center, loop);
    // A game night: names, the seats to vote for, the scores and the round told back.
    add<PlayerNames>(center, loop);
    add<VoteSeats>(center, loop);
    add<Scores>(center, loop);
    add<RoundRecap>(center, loop);
    add<NamedReveal>(center, loop);
    add<VersionLine>(center, loop);
    // After the seats and the timer they drive.
    add<TieVote>(center, loop);
    add<SecondLook>(center, loop);
    add<UpdatePrompt>(center, loop);
    add<ListShare>(center, loop);
    // The page's look: 自動, 深色 or 淺色.
    add<ThemeChoice>(center, loop);
    // After every part that decides a tap: a tab without the table runs none of them.
    // A whole list pasted into the editor, or copied out of it.
    add<PairPaste>(center, loop);
    add<OneTable>(center, loop);
    // Last: it keeps what the others made of each change.
    add<RoundKeeper>(center, loop);
}

}
