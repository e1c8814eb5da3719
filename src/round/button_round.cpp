// Button: the round commands — set-up, word distribution, elimination and verdicts.
#include "flow/button.hpp"

#include "flow/main.hpp"
#include "flow/text_control.hpp"
#include "game/events.hpp"
#include "platform/debug_log.hpp"
#include "platform/events.hpp"
#include "platform/failure.hpp"
#include "platform/parse_int.hpp"
#include "platform/random.hpp"
#include "platform/rich_text.hpp"
#include "round/set_up.hpp"
#include "round/temporality.hpp"
#include "round/verdict.hpp"
#include "save/data.hpp"
#include "save/word_lists.hpp"

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace wordmole {

namespace {

// The survivor line, the same layout at set-up and after every elimination.
std::string survival_line(int people, int spy, int whiteboard)
{
    return "平民：" + std::to_string(people) + "   臥底：" + std::to_string(spy) + "   白板："
        + std::to_string(whiteboard);
}

// The three typed counts, or nothing when a round cannot start with them; each
// refusal is announced with the reason the players are told. The blanks count
// may be left out (it becomes "0", in the field too); a count that is not a
// 32-bit integer throws.
std::optional<Counts> check_counts(TextControl& ui, platform::DebugLog& log, platform::Events& events)
{
    const std::string people_text = ui.InputField_people->text();
    const std::string spy_text = ui.InputField_spy->text();
    std::string whiteboard_text = ui.InputField_whiteboard->text();
    if (people_text.empty() || spy_text.empty()) {
        events.publish(StartRefused{std::string(unfilled_reason)});
        return std::nullopt;
    }
    if (whiteboard_text.empty()) {
        ui.InputField_whiteboard->set_text("0");
        whiteboard_text = "0";
    }

    Counts counts;
    try {
        counts = {platform::parse_int32(people_text), platform::parse_int32(spy_text),
                  platform::parse_int32(whiteboard_text)};
    } catch (const platform::Failure&) {
        events.publish(StartRefused{std::string(not_a_number_reason)});
        throw;
    }
    if (const SetUpCheck* failed = failed_check(counts)) {
        log.write("人數不合格");
        events.publish(StartRefused{failed->reason()});
        return std::nullopt;
    }
    return counts;
}

// A role code per player: spies first, then blanks, each drawn until it lands
// on a slot still civilian.
std::vector<int> deal(const Counts& counts, platform::Random& generator)
{
    const int total = counts.total();
    std::vector<int> order(total, role_civilian);
    for (int set = 0; set < counts.spy;) {
        int& slot = order.at(generator.range(0, total));
        if (slot == role_civilian) {
            slot = role_spy;
            ++set;
        }
    }
    for (int set = 0; set < counts.whiteboard;) {
        int& slot = order.at(generator.range(0, total));
        if (slot == role_civilian) {
            slot = role_blank;
            ++set;
        }
    }
    return order;
}

struct WordPair {
    std::string people;
    std::string spy;
    const WordList* list = nullptr;        // none for typed words
    const WordList* empty_list = nullptr;  // a chosen custom list with no pair yet
};

// The round's words: the two typed in, else a pair drawn from the list the
// dropdown names (list 1 for any other caption, or a custom list that holds no
// pair yet). A built-in pair is consumed from the save file and dealt either
// way round; a custom pair is dealt as written and stays, drawn by the table's
// own deal when it has one. `no_pair` is set when that list holds no whole pair.
WordPair pick_pair(Main& main, TextControl& ui, platform::Random& generator, platform::Events& events, bool& no_pair)
{
    const std::string custom_people = ui.InputField_customPeople->text();
    const std::string custom_spy = ui.InputField_customSpy->text();
    // Typed in directly: no file, no draw; the fields stay for the next round.
    if (!custom_people.empty() && !custom_spy.empty())
        return {custom_people, custom_spy};

    const Data data = main.ReadData();
    const std::string caption = ui.Dropdown_puzzle->text();
    const WordList* from = find_word_list(&WordList::caption, caption);
    std::vector<std::string> list;
    if (from && from->custom()) {
        // A custom list gives only its stored words; a round never changes it.
        for (const std::string& entry : data.*from->member) {
            if (!entry.empty())
                list.push_back(entry);
        }
    } else if (from) {
        list = data.*from->member;
    }
    const WordList* empty_list = nullptr;
    if (list.empty()) {
        if (from && from->custom())
            empty_list = from;
        from = &word_lists.front();
        list = data.*from->member;
    }
    no_pair = list.size() < 2;
    if (list.empty())
        throw platform::Failure("no word pair to play: built-in list 1 is empty");

    std::optional<int> dealt;
    if (from->custom())
        events.publish(CustomPairDrawing{*from, list, generator, dealt});
    int first_index = 0;
    if (dealt && *dealt >= 0 && static_cast<std::size_t>(*dealt) < (list.size() + 1) / 2) {
        first_index = *dealt * 2;
    } else {
        // Round down to the start of a pair.
        first_index = generator.range(0, static_cast<int>(list.size()));
        if (first_index % 2 == 1)
            first_index = first_index - 1;
    }
    // An odd list's last entry has no partner: stop before the file or the round changes.
    if (static_cast<std::size_t>(first_index) + 1 >= list.size())
        throw platform::Failure("entry " + std::to_string(first_index) + " of the word list has no partner");
    const std::string first = list.at(first_index);
    const std::string second = list.at(first_index + 1);
    if (from->custom())
        return {first, second, from, empty_list};

    // Both words leave the list in one write: the second has moved up to
    // first_index once the first is gone.
    main.consume_pair(std::string(from->key), first_index);
    const bool first_to_people = generator.range(0, 2) == 1;
    return first_to_people ? WordPair{first, second, from, empty_list} : WordPair{second, first, from, empty_list};
}

// The round state and the texts of a new round.
void fill_round(Temporality& state, TextControl& ui, const Counts& counts, std::vector<int> order, const WordPair& pair)
{
    state.order = std::move(order);
    state.cipher_people = pair.people;
    state.cipher_spy = pair.spy;
    state.int_people = counts.people;
    state.int_spy = counts.spy;
    state.int_whiteboard = counts.whiteboard;
    state.int_total = counts.total();
    state.int_survival_people = counts.people;
    state.int_survival_spy = counts.spy;
    state.int_survival_whiteboard = counts.whiteboard;
    state.int_survival_total = counts.total();

    // Shown only when a player asks for the answer.
    ui.Text_answer->set_text("平民：" + coloured(role_civilian, platform::embedded_word(pair.people)) + "   臥底："
                             + coloured(role_spy, platform::embedded_word(pair.spy)));
    ui.Text_survival->set_text(survival_line(counts.people, counts.spy, counts.whiteboard));
}

}

void Button::Startgame()
{
    auto& ui = text_control();
    const std::optional<Counts> counts = check_counts(ui, log(), events());
    if (!counts)
        return;
    // One generator per press: the deal draws first, then the pair.
    platform::Random generator = random().make_generator();
    std::vector<int> order = deal(*counts, generator);
    const bool typed = !ui.InputField_customPeople->text().empty() && !ui.InputField_customSpy->text().empty();
    WordPair pair;
    bool no_pair = false;
    try {
        pair = pick_pair(main(), ui, generator, events(), no_pair);
    } catch (const std::exception&) {
        if (!typed)
            events().publish(PairNotTaken{no_pair});
        throw;
    }
    fill_round(round(), ui, *counts, std::move(order), pair);
    main().request(Distribute);
    events().publish(RoundDealt{counts->people, counts->spy, counts->whiteboard, round().order, pair.people, pair.spy,
                                pair.list, pair.empty_list});
}

std::string Button::dealt_word(const Temporality& round, int role)
{
    if (role == role_civilian)
        return platform::embedded_word(round.cipher_people.value_or(""));
    if (role == role_spy)
        return platform::embedded_word(round.cipher_spy.value_or(""));
    return role == role_blank ? "白板加油" : "";
}

void Button::showHide()
{
    auto& ui = text_control();
    auto& state = round();
    const int players = static_cast<int>(state.order.size());

    step = step + 1;

    // Reveal. A tap after the last player (before the discussion screen
    // hides the button) fails at .at(): only the counter has moved.
    if (step % 4 == 0) {
        const int player = step / 4;
        const int role = state.order.at(player - 1);
        if (role_name(role))
            ui.Text_cipher->set_text(dealt_word(state, role));
        ui.Text_cipher->set_active(true);
        ui.Text_remind->set_text("點擊關閉暗號");
        step = step + 1;
        events().publish(WordShown{player});
    }

    // Hide. The counter's first value, 1, makes the very first tap a hide.
    if (step % 4 == 2) {
        const bool was_shown = ui.Text_cipher->active();
        ui.Text_cipher->set_active(false);
        ui.Text_remind->set_text("點擊顯示暗號");
        step = step + 1;
        events().publish(WordHidden{step / 4, was_shown});
    }

    // After the last player's hide the label keeps naming him.
    if (step % 4 == 3 && (step + 1) / 4 == players + 1)
        main().request(Discuss);
    else
        ui.Text_playerNumber->set_text("玩家" + std::to_string((step + 1) / 4));
}

void Button::confirm()
{
    auto& ui = text_control();
    auto& state = round();

    events().publish(VoteStarting{});
    const auto refuse = [&](VoteRefusal why, int player = 0) {
        events().publish(VoteRefused{why, state.int_total, player});
    };

    const std::string entry = ui.InputField_discuss->text();
    if (entry.empty())
        return refuse(VoteRefusal::Empty);

    // Throws on anything but a 32-bit integer; the entry keeps its text then.
    int player = 0;
    try {
        player = platform::parse_int32(entry);
    } catch (const platform::Failure&) {
        refuse(VoteRefusal::NotANumber);
        throw;
    }

    ui.InputField_discuss->set_text("");

    // Not switched on here: the message shows only once a number in range has been entered.
    if (player < 1 || player > state.int_total) {
        ui.Text_identity->set_text("沒有這個人");
        return refuse(VoteRefusal::NoSuchPlayer);
    }

    ui.Text_identity->set_active(true);

    int& code = state.order.at(player - 1);
    if (code == role_out) {
        ui.Text_identity->set_text("他已經掛了");
        return refuse(VoteRefusal::AlreadyOut, player);
    }

    const int role = code;
    if (code == role_civilian) {
        ui.Text_identity->set_text(coloured(role_civilian, std::to_string(player) + "號玩家是平民"));
        state.int_survival_people = state.int_survival_people - 1;
    } else if (code == role_spy) {
        ui.Text_identity->set_text(coloured(role_spy, std::to_string(player) + "號玩家是臥底"));
        state.int_survival_spy = state.int_survival_spy - 1;
    } else if (code == role_blank) {
        ui.Text_identity->set_text(coloured(role_blank, std::to_string(player) + "號玩家是白板"));
        state.int_survival_whiteboard = state.int_survival_whiteboard - 1;
    }

    code = role_out;

    if (state.int_survival_total > 0)
        state.int_survival_total = state.int_survival_total - 1;

    // Everybody is out: only the answer and end buttons remain.
    if (state.int_survival_total == 0) {
        ui.InputField_discuss->set_active(false);
        ui.Button_confirm->set_active(false);
    }

    ui.Text_survival->set_text(
        survival_line(state.int_survival_people, state.int_survival_spy, state.int_survival_whiteboard));

    // Every test runs at every elimination, and the earliest that holds names the side; the
    // latch keeps the first verdict on the heading.
    std::optional<int> winner;
    const Counts left{state.int_survival_people, state.int_survival_spy, state.int_survival_whiteboard};
    if (const auto side = verdict(left, state.int_spy)) {
        if (!state.stopGame) {
            ui.Text_discuss->set_text(coloured(*side, verdict_text(*side)));
            winner = side;
        }
        state.stopGame = true;
    }

    events().publish(VoteCounted{player, role, state.int_survival_total});
    if (winner)
        events().publish(VerdictReached{*winner});
}

void Button::answer()
{
    auto& ui = text_control();
    ui.Text_answer->set_active(!ui.Text_answer->active());
}

void Button::end()
{
    auto& ui = text_control();

    main().request(Ready);

    // The rest state before player 1, so later rounds have no first-round quirk.
    step = 3;

    ui.Text_playerNumber->set_text("玩家1");

    ui.Text_discuss->set_text("找出臥底與白板");

    ui.InputField_discuss->set_text("");

    round().stopGame = false;
    events().publish(RoundEnded{});
}

}
