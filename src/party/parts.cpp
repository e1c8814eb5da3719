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
#include "party/second_look.hpp"
#include "party/seat_list.hpp"
#include "party/tap_filter.hpp"
#include "party/tie_vote.hpp"
#include "party/typed_words.hpp"
#include "party/update_prompt.hpp"
#include "party/version_line.hpp"
#include "party/vote_history.hpp"
#include "party/vote_seats.hpp"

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
    center.add_component<PairBag>();
    // Before the parts that read the counts and the chosen list at their start.
    center.add_component<KeptCounts>();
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
    auto& timer = center.add_component<DiscussionTimer>();
    auto& blank_guess = center.add_component<BlankGuess>();
    center.add_component<RevealTouch>();
    // A game night: names, the seats to vote for, the scores and the round told back.
    auto& names = center.add_component<PlayerNames>();
    auto& vote_seats = center.add_component<VoteSeats>();
    auto& scores = center.add_component<Scores>();
    center.add_component<RoundRecap>();
    center.add_component<NamedReveal>();
    center.add_component<VersionLine>();
    // After the seats and the timer they drive.
    auto& tie = center.add_component<TieVote>();
    auto& look = center.add_component<SecondLook>();
    auto& update = center.add_component<UpdatePrompt>();
    auto& list_share = center.add_component<ListShare>();
    // After every part that decides a tap: a tab without the table runs none of them.
    // A whole list pasted into the editor, or copied out of it.
    auto& pair_paste = center.add_component<PairPaste>();
    auto& one_table = center.add_component<OneTable>();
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
    loop.bind("pauseTimer", [&timer](platform::Element&) { timer.pause(); });
    loop.bind("nextSpeaker", [&timer](platform::Element&) { timer.next(); });
    loop.bind("muteTimer", [&timer](platform::Element&) { timer.mute(); });
    loop.bind("toggleBlankGuess", [&blank_guess](platform::Element&) { blank_guess.toggle(); });
    loop.bind("guessWord", [&blank_guess](platform::Element&) { blank_guess.guess(); });
    loop.bind("toggleNames", [&names](platform::Element&) { names.toggle(); });
    loop.bind("voteSeat", [&vote_seats](platform::Element& pressed) { vote_seats.choose(pressed); });
    loop.bind("resetScores", [&scores](platform::Element&) { scores.resetScores(); });
    loop.bind("applyUpdate", [&update](platform::Element&) { update.applyUpdate(); });
    loop.bind("tieVote", [&tie](platform::Element&) { tie.begin(); });
    loop.bind("settleTie", [&tie](platform::Element&) { tie.settle(); });
    loop.bind("cancelTie", [&tie](platform::Element&) { tie.cancel(); });
    loop.bind("lookAgain", [&look](platform::Element&) { look.begin(); });
    loop.bind("lookShowHide", [&look](platform::Element&) { look.show_hide(); });
    loop.bind("cancelLook", [&look](platform::Element&) { look.cancel(); });
    loop.bind("playHere", [&one_table](platform::Element&) { one_table.playHere(); });
    loop.bind("shareList", [&list_share](platform::Element&) { list_share.shareList(); });
    loop.bind("closeShare", [&list_share](platform::Element&) { list_share.closeShare(); });
    loop.bind("importList", [&list_share](platform::Element& pressed) { list_share.importList(pressed); });
    loop.bind("closeImport", [&list_share](platform::Element&) { list_share.closeImport(); });
    loop.bind("pastePairs", [&pair_paste](platform::Element&) { pair_paste.paste(); });
    loop.bind("copyPairs", [&pair_paste](platform::Element&) { pair_paste.copy(); });
}

}
