// The round in progress as a file of its own: written whole at every change
// (never into Data.json), read back only when a front end asks to resume.
#include "party/round_keeper.hpp"

#include "flow/button.hpp"
#include "flow/main.hpp"
#include "flow/text_control.hpp"
#include "game/events.hpp"
#include "game/game.hpp"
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
#include "round/set_up.hpp"
#include "round/temporality.hpp"

#include <cstdint>

namespace wordmole {

namespace {

using platform::Json;

// Raised when the layout of the kept text changes: older files are dropped.
constexpr int format = 2;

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

// The rest state before the reveal of the player whose turn it is: a word on
// screen when the round was kept is hidden again, so no reload shows one.
int rest_step(int step)
{
    if (step % 4 == 1)
        step -= 2;
    return step < 3 ? 3 : step;
}

// Why a kept round cannot be what this build would have written.
struct Unreadable {
    std::string why;
};
void require(bool holds, const char* why)
{
    if (!holds)
        throw Unreadable{why};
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
    const bool discussing = step >= 4 * static_cast<int>(round.order.size()) + 3;
    Json parts = Json::object();
    events().publish(RoundKeeping{parts});
    // Until the discussion's layout has run, the elements show the deal's:
    // the discussion opens with what its layout switches on.
    const bool laid_out = ui.control == latched_form(Discuss);
    Json shown = {
        {"identity", laid_out && on(ui.Text_identity)},
        {"answer", laid_out && on(ui.Text_answer)},
        {"entry", !laid_out || on(ui.InputField_discuss)},
        {"confirm", !laid_out || on(ui.Button_confirm)},
    };
    const Json kept = {
        {"format", format},
        {"build", build_id()},
        {"screen", discussing ? "discuss" : "distribute"},
        {"step", step},
        {"round", round_json<Json>(round)},
        {"texts",
         {
             {"playerNumber", text_of(ui.Text_playerNumber)},
             {"survival", text_of(ui.Text_survival)},
             {"identity", text_of(ui.Text_identity)},
             {"heading", text_of(ui.Text_discuss)},
             {"answer", text_of(ui.Text_answer)},
         }},
        {"shown", std::move(shown)},
        {"parts", std::move(parts)},
    };
    return kept.dump() + "\n";
}

void RoundKeeper::write()
{
    // A resumed screen is kept once its layout has been put right.
    if (!m_keeping || m_relayout)
        return;
    const std::string text = kept_text();
    if (text == m_written)
        return;
    // Silent on failure: a player's command must not log more than it does,
    // and the next change tries again.
    try {
        storage().write_text(path(), text);
        m_written = text;
    } catch (const platform::Failure&) {
    }
}

void RoundKeeper::drop(const std::string& why)
{
    log().write("kept round dropped: " + why);
    try {
        storage().write_text(path(), "");
        m_written.clear();
    } catch (const platform::Failure&) {
    }
}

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
    m_written = text;
    if (text.empty())
        return;

    Temporality round;
    Screen screen = Distribute;
    int step = 0;
    Json texts;
    Json parts;
    try {
        const Json kept = Json::parse(text);
        require(kept.is_object(), "not an object");
        if (kept.at("format").get<int>() != format || kept.at("build").get<std::string>() != build_id())
            return drop("kept by another build");
        round.set_state(round_from_json(kept.at("round")));
        const int players = static_cast<int>(round.order.size());
        require(players == round.int_total && players >= 3 && players <= max_players,
                "the seats do not match the player count");
        for (const int role : round.order)
            require(role >= role_civilian && role <= role_out, "a seat holds no role");
        require(round.cipher_people && round.cipher_spy, "the round has no words");
        require(survivors_fit({round.int_people, round.int_spy, round.int_whiteboard}, round.order,
                              {round.int_survival_people, round.int_survival_spy, round.int_survival_whiteboard},
                              round.int_survival_total),
                "the survivors do not match the seats");

        const std::string word = kept.at("screen").get<std::string>();
        require(word == "distribute" || word == "discuss", "no round screen");
        screen = word == "discuss" ? Discuss : Distribute;
        step = kept.at("step").get<int>();
        if (screen == Distribute) {
            step = rest_step(step);
            require(step % 4 == 3 && step < 4 * players + 3, "the deal's counter is out of the round");
        } else {
            require(step >= 4 * players + 3, "the deal's counter is before the discussion");
            // A tap or two may land after the last hide, before the discussion hides the button.
            require(step <= 4 * players + 7, "the deal's counter is past the discussion");
        }
        texts = kept.at("texts");
        for (const char* key : {"playerNumber", "survival", "identity", "heading", "answer"})
            texts.at(key).get<std::string>();
        const Json& shown = kept.at("shown");
        m_shown = {shown.at("identity").get<bool>(), shown.at("answer").get<bool>(), shown.at("entry").get<bool>(),
                   shown.at("confirm").get<bool>()};
        parts = kept.at("parts");
        require(parts.is_object(), "no parts");
        std::string problem;
        events().publish(RoundResuming{parts, round, screen == Discuss, &problem});
        if (!problem.empty())
            throw Unreadable{problem};
    } catch (const Unreadable& failure) {
        return drop("cannot be read (" + failure.why + ")");
    } catch (const Json::exception& failure) {
        return drop(std::string("cannot be read (") + failure.what() + ")");
    }

    // The round state and the texts, then each part's own piece.
    Temporality& state = object().get_component<Temporality>();
    state.set_state(round.state());
    object().get_component<Button>().resume_step(step);

    const TextControl& ui = object().get_component<TextControl>();
    put_text(ui.Text_survival, texts.at("survival").get<std::string>());
    put_text(ui.Text_identity, texts.at("identity").get<std::string>());
    put_text(ui.Text_discuss, texts.at("heading").get<std::string>());
    put_text(ui.Text_answer, texts.at("answer").get<std::string>());
    if (screen == Distribute) {
        put_text(ui.Text_playerNumber, "玩家" + std::to_string((step + 1) / 4));
        put_text(ui.Text_remind, "點擊顯示暗號");
    } else {
        put_text(ui.Text_playerNumber, texts.at("playerNumber").get<std::string>());
    }
    events().publish(RoundResuming{parts, state, screen == Discuss});

    m_active = true;
    m_relayout = screen;
    object().get_component<Main>().request(screen);
}

void RoundKeeper::update()
{
    if (!m_relayout)
        return;
    const TextControl& ui = object().get_component<TextControl>();
    if (ui.control != latched_form(*m_relayout))
        return;
    if (*m_relayout == Discuss) {
        put_on(ui.Text_identity, m_shown.identity);
        put_on(ui.Text_answer, m_shown.answer);
        put_on(ui.InputField_discuss, m_shown.entry);
        put_on(ui.Button_confirm, m_shown.confirm);
    }
    m_relayout.reset();
    write();
}

}
