// Party: the double-tap guard, the armed answer, taking votes back, the first
// speaker, the seat list, refusal reasons and the editor's report.
#include "party/party.hpp"

#include "flow/main.hpp"
#include "flow/text_control.hpp"
#include "party/rules.hpp"
#include "platform/random.hpp"
#include "platform/scene.hpp"
#include "round/temporality.hpp"
#include "save/word_lists.hpp"

#include <algorithm>
#include <exception>

namespace wordmole {

namespace {

using platform::CommandStage;
using platform::Element;

// Custom list `index`, counted from 0 in the word lists' order.
const WordList& custom_list(int index)
{
    // The counter moves only on custom lists, because && skips seen++ for the others. With the
    // order built-in, built-in, custom, custom, index 1 passes the first two uncounted, meets the
    // third at 0 and returns the fourth.
    int seen = 0;
    for (const WordList& list : word_lists) {
        if (list.custom() && seen++ == index)
            return list;
    }
    // The message counts from 1, like the numbers in the Text_customCount names.
    throw platform::Failure("no custom list " + std::to_string(index + 1));
}

// Mixed into the first speaker's seed so his draw is not the next round's deal.
constexpr std::uint64_t speaker_salt = 0x5BEAC0DE2A11F00Dull;

// Accepts null, so callers can switch an element the scene lacks without testing for it first.
void show(Element* element, bool on)
{
    if (element)
        element->set_active(on);
}

// An unset reference counts as not active, which lets the callers treat a missing element as a
// hidden one.
bool active(const platform::Ref& ref)
{
    return ref && ref->active();
}

}

// The loop is kept for tap(), which presses buttons through it. Both callbacks capture `this`, so
// this object must outlive the loop's use of them.
void Party::connect(platform::FrameLoop& loop)
{
    m_loop = &loop;
    loop.watch(
        [this](std::string_view command, Element& pressed, CommandStage stage) { heard(command, pressed, stage); });
    loop.bind("undoVote", [this](Element&) { undoVote(); });
}

// The three components are looked up once and kept as plain pointers, which ready() tests. Labels
// that are not found stay null, and each user of a label checks for that.
void Party::start()
{
    m_main = &object().get_component<Main>();
    m_ui = &object().get_component<TextControl>();
    m_round = &object().get_component<Temporality>();
    platform::Scene& s = scene();
    m_undo = s.find("Button_undoVote");
    m_speaker = s.find("Text_firstSpeaker");
    m_seats = s.find("Text_seats");
    m_vote_reason = s.find("Text_voteReason");
    m_start_reason = s.find("Text_startReason");
    m_round_notice = s.find("Text_roundNotice");
    m_save_report = s.find("Text_saveReport");
    m_answer_armed = s.find("Text_answerArmed");
    for (int list = 0; list < 4; ++list)
        m_custom_counts[list] = s.find("Text_customCount" + std::to_string(list + 1));
}

// Commands, taps and frames may come before start() has run, so the entry points that need these
// pointers ask here first.
bool Party::ready() const
{
    return m_main && m_ui && m_round;
}

void Party::update()
{
    if (!ready())
        return;
    // The state word is compared with the last frame's, so entered() runs once per change and not
    // on every frame. The new word is stored even when it names no shown screen, because refresh()
    // reads it too.
    if (m_main->control != m_screen) {
        m_screen = m_main->control;
        if (screen_of(m_screen, shown_suffix))
            entered(m_screen);
    }
    // Follows entered(), which may have just set the deal that the seat list is built from.
    refresh();
    follow_reasons();
    if (m_rows_marked)
        mark_half_rows(false);
}

// Derives visibility from the current state alone, so it can run at any time: each frame from
// update() and again right after each command from heard_after()'s caller.
void Party::refresh()
{
    show(m_undo, is_shown(m_screen, Discuss) && !m_votes.empty());

    // The seat list once the round is decided or its answer is out.
    if (m_seats) {
        // Either sign is enough: the round has stopped, or its answer text is showing. If a
        // take-back clears stopGame while no answer shows, the list disappears again.
        const bool decided = m_round->stopGame || active(m_ui->Text_answer);
        const bool shown = decided && !m_dealt.empty();
        m_seats->set_text(shown ? party::seat_list(m_dealt, m_round->order) : "");
        m_seats->set_active(shown);
    }
}

// Drops whatever belonged to the screen just left, namely an armed answer, the question about
// unsaved edits and a shown reason, and then prepares the new screen.
void Party::entered(const std::string& screen)
{
    disarm();
    m_asked_to_leave = false;
    show_reason(nullptr, std::nullopt, {});
    // Startgame sets the notice before update() notices the new screen, so entering Distribute
    // must leave it alone or it would vanish within a frame.
    if (!is_shown(screen, Distribute))
        show(m_round_notice, false);
    if (is_shown(screen, Discuss)) {
        // The deal as the discussion finds it, while nobody is out yet.
        const auto& order = m_round->order;
        // If a seat is already out, the earlier deal is kept. Copying the order then would lose
        // the role of that seat from the seat list.
        if (std::find(order.begin(), order.end(), role_out) == order.end())
            m_dealt = order;
        draw_first_speaker();
    }
    if (is_shown(screen, Custom))
        count_custom_pairs();
    if (is_shown(screen, Customing)) {
        show(m_save_report, false);
        // A new opening starts without marks.
        Element* container = rows_container();
        for (int r = 0; container && r < container->child_count(); ++r) {
            if (container->child(r).child_count() > 2)
                container->child(r).child(2).set_active(false);
        }
        m_rows_marked = false;
    }
}

// Called around each command. The Before stage records what the command is about to overwrite; any
// other stage goes to heard_after(), where only After counts as finished, so a command that failed
// still gets its reason shown.
void Party::heard(std::string_view command, Element&, CommandStage stage)
{
    if (!ready())
        return;
    auto& ui = *m_ui;

    if (stage == CommandStage::Before) {
        // Any command but a take-back ends an armed answer; 看答案 itself runs disarmed.
        if (command != "undoVote")
            disarm();
        if (command == "confirm") {
            // Taken for every confirm, counted or not, since only the order afterwards tells which
            // it was.
            m_before_vote = snapshot();
            // Copied now so that the refusal is worked out from what the player entered, even if
            // the command changes the field.
            m_vote_entry = ui.InputField_discuss ? ui.InputField_discuss->text() : "";
        }
        if (command == "Startgame") {
            // A custom list with no pair yet: the set-up falls back to built-in list 1.
            m_empty_custom.reset();
            // With both custom count fields filled the dropdown's list is not checked, so no
            // fallback notice is prepared for such a start.
            const bool direct = ui.InputField_customPeople && ui.InputField_customSpy
                && !ui.InputField_customPeople->text().empty() && !ui.InputField_customSpy->text().empty();
            const std::string caption = ui.Dropdown_puzzle ? ui.Dropdown_puzzle->text() : "";
            const WordList* chosen = find_word_list(&WordList::caption, caption);
            if (!direct && chosen && chosen->custom()) {
                try {
                    const Data data = m_main->ReadData();
                    bool any = false;
                    // One non-empty entry is enough for the list to count as usable.
                    for (const std::string& entry : data.*chosen->member)
                        any = any || !entry.empty();
                    if (!any)
                        m_empty_custom = caption;
                } catch (const std::exception&) {
                    // The set-up itself reports an unreadable file.
                }
            }
        }
        return;
    }

    heard_after(command, stage == CommandStage::After);
    // What the command changed shows on the party elements at once, not a frame later.
    refresh();
}

// Turns the outcome of a command into votes, reasons and notices. Success is judged by what
// changed in the game where possible, and by `finished` where nothing else shows it.
void Party::heard_after(std::string_view command, bool finished)
{
    auto& ui = *m_ui;
    auto& round = *m_round;
    if (command == "confirm" && m_before_vote) {
        // A confirm can finish without counting a vote, so the order must also differ from the
        // snapshot. Only then does the snapshot join the votes that can be taken back; otherwise
        // the refusal is shown and tied to the vote field.
        if (finished && round.order != m_before_vote->order) {
            m_votes.push_back(std::move(*m_before_vote));
            show_reason(nullptr, std::nullopt, {});
        } else {
            show_reason(m_vote_reason, party::vote_refusal(m_vote_entry, round.int_total),
                        {ui.InputField_discuss.pointer()});
        }
        // Cleared in both cases, so a snapshot serves one confirm and the moved-from one is not
        // read again.
        m_before_vote.reset();
    } else if (command == "end" && finished) {
        m_votes.clear();
    } else if (command == "Startgame") {
        // A start succeeded if the game now stands on the Distribute screen. Whether the command
        // finished is not asked, because a refused start may finish too.
        if (m_main->control == screen_word(Distribute)) {
            m_votes.clear();
            // Stored at once, so a new round does not show the previous round's deal in its seat
            // list.
            m_dealt = round.order;
            show_reason(nullptr, std::nullopt, {});
            if (m_round_notice && m_empty_custom) {
                m_round_notice->set_text(*m_empty_custom + "還沒有詞，這局用" + std::string(word_lists.front().caption)
                                         + "的詞");
                m_round_notice->set_active(true);
            } else {
                show(m_round_notice, false);
            }
        } else if (ui.InputField_people && ui.InputField_spy && ui.InputField_whiteboard) {
            show_reason(m_start_reason,
                        party::start_refusal(ui.InputField_people->text(), ui.InputField_spy->text(),
                                             ui.InputField_whiteboard->text()),
                        {ui.InputField_people.pointer(), ui.InputField_spy.pointer(),
                         ui.InputField_whiteboard.pointer(), ui.InputField_customPeople.pointer(),
                         ui.InputField_customSpy.pointer(), ui.Dropdown_puzzle.pointer()});
        }
    } else if (command == "getCustom") {
        // The rows are read once and serve both the report and the new baseline. After a failed
        // save the old baseline stays, so leaving the editor still asks about the edits.
        const auto rows = editor_rows();
        if (finished) {
            m_saved_rows = rows;
            m_asked_to_leave = false;
        }
        // No fields are passed because show_reason() gathers the editor's fields itself for this
        // label.
        show_reason(m_save_report, finished ? party::save_report(rows) : std::string("儲存失敗，請再按一次儲存"), {});
        if (finished)
            mark_half_rows(true);
    } else if (command == "goToCustoming") {
        // The rows as just opened become the baseline that tap() compares with when the player
        // leaves.
        m_saved_rows = editor_rows();
        m_asked_to_leave = false;
        show(m_save_report, false);
    }
}

// Missing elements are recorded as empty text or not active. A value added here needs its
// counterpart in restore(), or a take-back would leave it as the vote made it.
Party::VoteSnapshot Party::snapshot() const
{
    const auto& ui = *m_ui;
    const auto& round = *m_round;
    VoteSnapshot s;
    s.order = round.order;
    s.survival_people = round.int_survival_people;
    s.survival_spy = round.int_survival_spy;
    s.survival_whiteboard = round.int_survival_whiteboard;
    s.survival_total = round.int_survival_total;
    s.stopGame = round.stopGame;
    s.survival_line = ui.Text_survival ? ui.Text_survival->text() : "";
    s.identity_line = ui.Text_identity ? ui.Text_identity->text() : "";
    s.identity_on = active(ui.Text_identity);
    s.heading = ui.Text_discuss ? ui.Text_discuss->text() : "";
    s.entry_on = active(ui.InputField_discuss);
    s.confirm_on = active(ui.Button_confirm);
    return s;
}

// Writes back both the round's numbers and the lines on screen, because the lines are stored as
// text and are not worked out again from the numbers.
void Party::restore(const VoteSnapshot& before)
{
    auto& ui = *m_ui;
    auto& round = *m_round;
    round.order = before.order;
    round.int_survival_people = before.survival_people;
    round.int_survival_spy = before.survival_spy;
    round.int_survival_whiteboard = before.survival_whiteboard;
    round.int_survival_total = before.survival_total;
    round.stopGame = before.stopGame;
    if (ui.Text_survival)
        ui.Text_survival->set_text(before.survival_line);
    if (ui.Text_identity) {
        ui.Text_identity->set_text(before.identity_line);
        ui.Text_identity->set_active(before.identity_on);
    }
    if (ui.Text_discuss)
        ui.Text_discuss->set_text(before.heading);
    if (ui.InputField_discuss)
        ui.InputField_discuss->set_active(before.entry_on);
    if (ui.Button_confirm)
        ui.Button_confirm->set_active(before.confirm_on);
}

// Takes back one vote per call, newest first. After two votes the first call returns to the state
// between them and the second to the state before either; a further call does nothing.
void Party::undoVote()
{
    if (!ready() || m_votes.empty())
        return;
    restore(m_votes.back());
    m_votes.pop_back();
    show_reason(nullptr, std::nullopt, {});
}

// Draws again on each entry to the discussion, from the seats not yet out. The former speaker is
// forgotten first, so with nobody living the label is hidden.
void Party::draw_first_speaker()
{
    m_first_speaker.reset();
    // A scene without the label has the feature off, and draws nothing.
    if (!m_speaker)
        return;
    // Holds seat numbers from 1, not indexes. If the second of three seats is out it is {1, 3},
    // and a drawn index of 1 names seat 3.
    std::vector<int> living;
    for (std::size_t seat = 0; seat < m_round->order.size(); ++seat) {
        if (m_round->order[seat] != role_out)
            living.push_back(static_cast<int>(seat) + 1);
    }
    if (!living.empty()) {
        // A copy of the game's seed sequence: the draws of later presses stay as they were.
        platform::RandomSource fork = random();
        platform::Random peek = fork.make_generator();
        // The salt is mixed in by XOR, so the same state of the seed sequence gives the same
        // speaker each time.
        const auto seed = static_cast<std::uint64_t>(peek.range(0, 1 << 30)) ^ speaker_salt;
        platform::Random draw(seed);
        m_first_speaker = living.at(static_cast<std::size_t>(draw.range(0, static_cast<int>(living.size()))));
    }
    if (m_first_speaker)
        m_speaker->set_text(party::first_speaker_line(*m_first_speaker));
    m_speaker->set_active(m_first_speaker.has_value());
}

// Checks run from the cheapest refusal to the press itself: not pressable, tail of a double tap,
// answer not armed, unsaved edits. Only Ran means that the press was passed on to the loop.
TapOutcome Party::tap(Element& button, std::int64_t ms)
{
    switch (platform::FrameLoop::pressable(button)) {
    case platform::FrameLoop::Pressed::NotAButton:
        return TapOutcome::NotAButton;
    case platform::FrameLoop::Pressed::Hidden:
        return TapOutcome::Hidden;
    case platform::FrameLoop::Pressed::Ran:
        break;
    }
    if (!m_loop)
        return TapOutcome::Hidden;
    // The guards below all read the text control, so until start() has run a tap goes straight
    // through.
    if (!ready()) {
        m_loop->press(button);
        return TapOutcome::Ran;
    }
    auto& ui = *m_ui;
    Element* answer = ui.Button_answer.pointer();
    Element* show_hide = ui.Button_showHide.pointer();

    // Guards the show/hide button only, for less than hide_guard_ms after a word was hidden; a tap
    // exactly that much later runs. The test for ms >= *m_hidden_at lets the tap through if the
    // clock has jumped back.
    if (&button == show_hide && m_hidden_at && ms >= *m_hidden_at && ms - *m_hidden_at < party::hide_guard_ms)
        return TapOutcome::Ignored;
    // Arming needs its label in the scene; without it the button answers on the first tap. It is
    // also skipped while the answer is already showing.
    if (&button == answer && m_answer_armed && !active(ui.Text_answer)) {
        // The last millisecond still counts, in step with clock(), which disarms only beyond it. A
        // second tap in time falls through to the press, and the command's Before stage then
        // disarms.
        const bool armed = m_armed_at && ms >= *m_armed_at && ms - *m_armed_at <= party::answer_arm_ms;
        if (!armed) {
            arm(ms);
            return TapOutcome::Armed;
        }
    }
    if (&button == ui.Button_toCustom.pointer() && m_save_report && !m_asked_to_leave
        && editor_rows() != m_saved_rows) {
        // Remembered so that the next tap on the button gets through. Entering a screen, saving or
        // opening a list sets it back.
        m_asked_to_leave = true;
        show_reason(m_save_report, std::string("還有沒儲存的修改；再按一次返回就不儲存"), {});
        return TapOutcome::Asked;
    }

    // Read ahead of the press, since the press may change it. Comparing both states starts the
    // guard only when a word went from shown to hidden, not when one was revealed.
    const bool word_was_shown = active(ui.Text_cipher);
    m_loop->press(button);
    if (&button == show_hide && word_was_shown && !active(ui.Text_cipher))
        m_hidden_at = ms;
    return TapOutcome::Ran;
}

// Also disarms when the time lies before the arming, as a clock that went back could otherwise
// keep the answer armed for long.
void Party::clock(std::int64_t ms)
{
    if (m_armed_at && (ms < *m_armed_at || ms - *m_armed_at > party::answer_arm_ms))
        disarm();
}

// Swaps the button's first child for the armed label; disarm() swaps them back, so the two must
// touch the same elements.
void Party::arm(std::int64_t ms)
{
    m_armed_at = ms;
    Element* answer = m_ui->Button_answer.pointer();
    if (answer && answer->child_count() > 0)
        answer->child(0).set_active(false);
    show(m_answer_armed, true);
}

// Does nothing when not armed, so the many callers need not check and the button's child is left
// as it is.
void Party::disarm()
{
    if (!m_armed_at)
        return;
    m_armed_at.reset();
    Element* answer = m_ui->Button_answer.pointer();
    if (answer && answer->child_count() > 0)
        answer->child(0).set_active(true);
    show(m_answer_armed, false);
}

// Keeps at most one reason on screen. A null label clears it; a label without a reason hides that
// label; otherwise the text is shown and the given fields are watched.
void Party::show_reason(Element* label, std::optional<std::string> reason, std::vector<Element*> fields)
{
    // The old label is left on if it is the one about to be used, and is then handled below.
    if (m_reason_label && m_reason_label != label)
        m_reason_label->set_active(false);
    m_reason_label = nullptr;
    m_reason_fields.clear();
    if (!label)
        return;
    if (!reason) {
        label->set_active(false);
        return;
    }
    label->set_text(*reason);
    label->set_active(true);
    m_reason_label = label;
    // Each field is stored with its text of this moment, which follow_reasons() compares with.
    // Null fields are dropped here, so the comparison needs no check.
    for (Element* field : fields) {
        if (field)
            m_reason_fields.emplace_back(field, field->text());
    }
    // The editor's report stays until a row changes.
    if (label == m_save_report) {
        Element* rows = nullptr;
        if (m_ui->Object_customing && m_ui->Object_customing->child_count() > 1
            && m_ui->Object_customing->child(1).child_count() > 0)
            rows = &m_ui->Object_customing->child(1).child(0);
        for (int r = 0; rows && r < rows->child_count(); ++r) {
            // Only the first two children of a row are its word fields, so a change to the mark in
            // third place does not end the report.
            for (int f = 0; f < 2 && f < rows->child(r).child_count(); ++f)
                m_reason_fields.emplace_back(&rows->child(r).child(f), rows->child(r).child(f).text());
        }
    }
}

// Runs each frame and hides the reason at the first watched field whose text differs from the
// stored one.
void Party::follow_reasons()
{
    if (!m_reason_label)
        return;
    for (const auto& [field, text] : m_reason_fields) {
        if (field->text() != text) {
            // The call empties the very list this loop walks and may free nothing but its entries,
            // so the return right after it is required; going on would use invalid iterators.
            show_reason(nullptr, std::nullopt, {});
            return;
        }
    }
}

// The rows sit in the first child of the editor object's second child. Null is returned if that
// path is cut short, and the callers then treat the editor as having no rows.
Element* Party::rows_container() const
{
    if (!m_ui->Object_customing || m_ui->Object_customing->child_count() < 2
        || m_ui->Object_customing->child(1).child_count() < 1)
        return nullptr;
    return &m_ui->Object_customing->child(1).child(0);
}

// Blank rows are kept as two empty strings, but rows with fewer than two children are left out, so
// a position here need not be the row's child index.
std::vector<std::pair<std::string, std::string>> Party::editor_rows() const
{
    std::vector<std::pair<std::string, std::string>> rows;
    const Element* container = rows_container();
    for (int r = 0; container && r < container->child_count(); ++r) {
        const Element& row = container->child(r);
        if (row.child_count() < 2)
            continue;
        rows.emplace_back(row.child(0).text(), row.child(1).text());
    }
    return rows;
}

void Party::mark_half_rows(bool after_save)
{
    Element* container = rows_container();
    m_rows_marked = false;
    for (int r = 0; container && r < container->child_count(); ++r) {
        Element& row = container->child(r);
        // The mark is the row's third child, after its two fields.
        if (row.child_count() < 3)
            continue;
        // True when exactly one field is empty: a word beside an empty field is half a pair, while
        // two words or two empty fields are not.
        const bool half = row.child(0).text().empty() != row.child(1).text().empty();
        Element& mark = row.child(2);
        // After a save every half row is marked; later a mark only goes, once its row is mended.
        const bool on = half && (after_save || mark.active());
        mark.set_active(on);
        // Rebuilt from the marks still on, so update() stops calling this once the last one is
        // gone.
        m_rows_marked = m_rows_marked || on;
    }
}

// The file is read once, ahead of any label change, so a failed read leaves all the counts alone.
void Party::count_custom_pairs()
{
    try {
        const Data data = m_main->ReadData();
        for (int list = 0; list < 4; ++list) {
            if (m_custom_counts[list])
                m_custom_counts[list]->set_text(party::pair_count_line(data.*custom_list(list).member));
        }
    } catch (const std::exception&) {
        // Without a readable file the buttons keep their last count.
    }
}

}
