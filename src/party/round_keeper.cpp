// The round in progress as a file of its own: written whole at every change
// (never into Data.json), read back only when a front end asks to resume.
#include "party/round_keeper.hpp"

#include "flow/button.hpp"
#include "flow/main.hpp"
#include "flow/text_control.hpp"
#include "game/events.hpp"
#include "game/game.hpp"
#include "party/kept_round.hpp"
#include "party/table_events.hpp"
#include "platform/debug_log.hpp"
#include "platform/element.hpp"
#include "platform/events.hpp"
#include "platform/failure.hpp"
#include "platform/frame_loop.hpp"
#include "platform/json.hpp"
#include "platform/scene.hpp"
#include "platform/storage.hpp"
#include "platform/text_hash.hpp"
#include "round/round_json.hpp"
#include "round/temporality.hpp"

#include <cstdint>

namespace wordmole {

namespace {

using platform::Json;

// These four helpers accept an element the scene lacks: it reads as empty or off, and setting it
// does nothing.
std::string text_of(const platform::Ref& ref)
{
    return ref ? ref->text() : std::string();
}
bool on(const platform::Ref& ref)
{
    return ref && ref->active();
}
void put_text(const platform::Ref& ref, const std::string& text)
{
    if (ref)
        ref->set_text(text);
}
void put_on(const platform::Ref& ref, bool value)
{
    if (ref)
        ref->set_active(value);
}

}

std::string RoundKeeper::build_id()
{
    // Of the scene table: another scene may name other elements or texts.
    platform::TextHash hash;
    const auto mix = [&hash](std::string_view text) { hash.mix(text); };
    const platform::SceneTable& table = scene_table();
    for (const platform::SceneNode& node : table.nodes) {
        mix(table.string(node.name));
        mix(table.string(node.text));
        mix(table.string(node.command));
        mix(table.string(node.style));
        // Kind, switch and child count go in as one piece, such as "2+3" for kind 2, on, with
        // three children, so a change in the tree's shape alters the id as a changed text does.
        mix(std::to_string(static_cast<int>(node.kind)) + (node.on ? "+" : "-") + std::to_string(node.child_count));
        for (const std::uint16_t option : table.options_of(node))
            mix(table.string(option));
    }
    return hash.hex();
}

std::string RoundKeeper::path() const
{
    return storage().data_path() + "//" + round_file_name;
}

void RoundKeeper::start()
{
    auto& bus = events();
    bus.subscribe<RoundDealt>([this](const auto&) { m_active = true; });
    bus.subscribe<RoundEnded>([this](const auto&) {
        // Cleared before the write: kept_text then returns an empty text, and that empties the
        // file.
        m_active = false;
        write();
    });
    bus.subscribe<ScreenEntered>([this](const ScreenEntered& entered) {
        // Any other screen means the round was left, however it was left.
        if (entered.screen != Distribute && entered.screen != Discuss)
            m_active = false;
        write();
    });
    bus.subscribe<platform::CommandEnded>([this](const auto&) { write(); });
    bus.subscribe<VoteTakenBack>([this](const auto&) { write(); });
    bus.subscribe<KeptPieceChanged>([this](const auto&) { write(); });
}

void RoundKeeper::keep(bool resume)
{
    // Until this is set, write does nothing, so a front end that never calls keep gets no round
    // file from the events above.
    m_keeping = true;
    if (resume)
        this->resume();
}

std::string RoundKeeper::kept_text()
{
    if (!m_active)
        return {};
    const Temporality& round = object().get_component<Temporality>();
    const TextControl& ui = object().get_component<TextControl>();
    const int step = object().get_component<Button>().current_step();
    // Each player takes four steps and the deal ends at 4n + 3: with 4 players, step 19 and later
    // belong to the discussion.
    const bool discussing = step >= 4 * static_cast<int>(round.order.size()) + 3;
    Json parts = Json::object();
    // The listeners fill `parts` during this call, as Redeal does with "wordSeen"; it has to come
    // before `parts` is moved into the result.
    events().publish(RoundKeeping{parts});
    // Until the discussion's layout has run, the elements show the deal's:
    // the discussion opens with what its layout switches on.
    const bool laid_out = ui.control == latched_form(Discuss);
    // Member by member rather than one nested list: each statement's values
    // are let go at once, not all together at the end.
    Json shown = Json::object();
    // Before the layout has run, identity and answer are kept as off, entry and confirm as on,
    // whatever the elements show at that moment.
    shown["identity"] = laid_out && on(ui.Text_identity);
    shown["answer"] = laid_out && on(ui.Text_answer);
    shown["entry"] = !laid_out || on(ui.InputField_discuss);
    shown["confirm"] = !laid_out || on(ui.Button_confirm);
    Json texts = Json::object();
    texts["playerNumber"] = text_of(ui.Text_playerNumber);
    texts["survival"] = text_of(ui.Text_survival);
    texts["identity"] = text_of(ui.Text_identity);
    texts["heading"] = text_of(ui.Text_discuss);
    texts["answer"] = text_of(ui.Text_answer);
    Json kept = Json::object();
    kept["format"] = kept_round_format;
    kept["build"] = build_id();
    kept["screen"] = discussing ? "discuss" : "distribute";
    kept["step"] = step;
    kept["round"] = round_json<Json>(round);
    kept["texts"] = std::move(texts);
    kept["shown"] = std::move(shown);
    kept["parts"] = std::move(parts);
    // A kept round is never an empty text, so an empty file can stand for no round.
    return kept.dump() + "\n";
}

void RoundKeeper::write()
{
    // A resumed screen is kept once its layout has been put right.
    if (!m_keeping || m_relayout)
        return;
    const std::string text = kept_text();
    // Many commands leave the round as it was; comparing with the last stored text spares the
    // storage those writes.
    if (text == m_written)
        return;
    // Silent on failure: a player's command must not log more than it does,
    // and the next change tries again.
    try {
        storage().write_text(path(), text);
        // Set only once the write went through. After a failure the old text stays here, so the
        // next event finds a difference and writes again.
        m_written = text;
    } catch (const platform::Failure&) {
    }
}

// Empties the file instead of removing it; resume reads an empty file as nothing to resume.
void RoundKeeper::drop(const std::string& why)
{
    log().write("kept round dropped: " + why);
    try {
        storage().write_text(path(), "");
        m_written.clear();
    } catch (const platform::Failure&) {
    }
}

// Reads and checks the kept round first and touches the running game only after that, so a file
// that is refused leaves the game's round state, step and texts as they were.
void RoundKeeper::resume()
{
    std::string text;
    try {
        if (!storage().exists(path()))
            return;
        text = storage().read_text(path());
    } catch (const platform::Failure& failure) {
        return drop(std::string("cannot be read (") + failure.what() + ")");
    }
    // The text now in storage, so that write compares with what the file really holds.
    m_written = text;
    if (text.empty())
        return;

    KeptRound kept;
    try {
        if (!read_kept_round(text, build_id(), kept))
            return drop("kept by another build");
        // Held for update, which can apply these switches only after the screen's own layout has
        // run.
        m_shown = kept.shown;
        std::string problem;
        // A trial round: the parts get the kept round, not the live one, and a place to report a
        // problem. One report drops the whole file.
        events().publish(RoundResuming{kept.parts, kept.round, kept.screen == Discuss, &problem});
        if (!problem.empty())
            throw Unreadable{problem};
    } catch (const Unreadable& failure) {
        return drop("cannot be read (" + failure.why + ")");
    } catch (const Json::exception& failure) {
        return drop(std::string("cannot be read (") + failure.what() + ")");
    }
    const Screen screen = kept.screen;
    const int step = kept.step;
    const Json& texts = kept.texts;

    // The round state and the texts, then each part's own piece.
    Temporality& state = object().get_component<Temporality>();
    // State and step are in place before the parts are told below, since that second event hands
    // them the live round.
    state.set_state(kept.round.state());
    object().get_component<Button>().resume_step(step);

    const TextControl& ui = object().get_component<TextControl>();
    put_text(ui.Text_survival, texts.at("survival").get<std::string>());
    put_text(ui.Text_identity, texts.at("identity").get<std::string>());
    put_text(ui.Text_discuss, texts.at("heading").get<std::string>());
    put_text(ui.Text_answer, texts.at("answer").get<std::string>());
    if (screen == Distribute) {
        // Worked out from the step, not taken from the file: step 7 gives 玩家2. The prompt is put
        // back with it, so the screen opens asking for a tap.
        put_text(ui.Text_playerNumber, "玩家" + std::to_string((step + 1) / 4));
        put_text(ui.Text_remind, "點擊顯示暗號");
    } else {
        put_text(ui.Text_playerNumber, texts.at("playerNumber").get<std::string>());
    }
    // The second telling carries the live round and no place for a problem: the checks are over.
    events().publish(RoundResuming{kept.parts, state, screen == Discuss});

    m_active = true;
    // Set before the request: entering the screen publishes ScreenEntered, and the write it causes
    // must wait until the switches are restored.
    m_relayout = screen;
    object().get_component<Main>().request(screen);
}

void RoundKeeper::update()
{
    if (!m_relayout)
        return;
    const TextControl& ui = object().get_component<TextControl>();
    // The layout has not run yet; look again next frame. Switches set now would be overwritten by
    // it.
    if (ui.control != latched_form(*m_relayout))
        return;
    // The deal needs no switches put back, only the discussion does: a vote may have turned its
    // entry and confirm off.
    if (*m_relayout == Discuss) {
        put_on(ui.Text_identity, m_shown.identity);
        put_on(ui.Text_answer, m_shown.answer);
        put_on(ui.InputField_discuss, m_shown.entry);
        put_on(ui.Button_confirm, m_shown.confirm);
    }
    // Reset before the write, which returns early while a relayout is pending.
    m_relayout.reset();
    write();
}

}
