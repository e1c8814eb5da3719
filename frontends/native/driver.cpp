// The driver's command reader. Every line gets exactly one answer and no input
// can stop it: bad lines answer {"error": ...} and the next line is read.
#include "driver.hpp"

#include "flow/button.hpp"
#include "flow/effect.hpp"
#include "flow/main.hpp"
#include "flow/text_control.hpp"
#include "party/back_gesture.hpp"
#include "party/blank_guess.hpp"
#include "party/discussion_timer.hpp"
#include "party/first_speaker.hpp"
#include "party/list_share.hpp"
#include "party/one_table.hpp"
#include "party/player_names.hpp"
#include "party/scores.hpp"
#include "party/tap_filter.hpp"
#include "party/theme_choice.hpp"
#include "party/update_prompt.hpp"
#include "party/vote_history.hpp"
#include "platform/element.hpp"
#include "platform/failure.hpp"
#include "platform/json_float.hpp"
#include "platform/parse_int.hpp"
#include "round/round_json.hpp"
#include "round/temporality.hpp"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdlib>

namespace wordmole {

namespace {

using Json = nlohmann::ordered_json;

// An error of the driver's own: the command cannot be carried out.
struct CommandError {
    // Becomes the value of "error" in the answer. The struct has no base class, so a handler for
    // std::exception does not catch it.
    std::string what;
};

// Messages can echo raw input, and dump throws on invalid UTF-8 by default. The replace handler
// substitutes such bytes instead; without it the throw would leave handle from inside its own
// catch blocks and end the run.
std::string error(std::string_view what)
{
    return Json{{"error", what}}.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A float as its shortest decimal form, so 0.975f reads 0.975 and not 0.97500002.
Json number(float value)
{
    // The shortest form of a float is well under 32 characters, even with a sign and an exponent
    // such as -1.1754944e-38.
    char buffer[32];
    // The float overload picks the fewest digits that identify the float: 0.1f gives "0.1", where
    // widening to double first would give 0.10000000149011612. No terminating zero is written, so
    // the length has to come from result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return platform::read_float(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

// Splits off the first space-separated word.
std::string_view next_word(std::string_view& rest)
{
    // Exactly one space is consumed, which lets TEXT keep its own leading spaces: "type A  b"
    // gives "type", then "A", and leaves " b". Without a space the whole remainder is the word and
    // rest becomes empty.
    const auto space = rest.find(' ');
    std::string_view word = rest.substr(0, space);
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    return word;
}

// TEXT: the rest of the line; a leading quote makes it a JSON string.
std::string text_argument(std::string_view rest)
{
    // Plain text is taken as it stands, inner spaces included, and an empty remainder is the empty
    // string, which clears a field.
    if (!rest.starts_with('"'))
        return std::string(rest);
    try {
        // The whole remainder must be a single JSON value, so anything after the closing quote is
        // refused as well. The quoted form is the way to pass a line break, written as \n.
        const Json parsed = Json::parse(rest);
        if (!parsed.is_string())
            throw CommandError{"TEXT must be a JSON string"};
        return parsed.get<std::string>();
    } catch (const Json::exception&) {
        throw CommandError{"TEXT is not a valid JSON string"};
    }
}

// A millisecond count of the page's clock.
std::int64_t milliseconds(std::string_view text)
{
    // Held in 64 bits because a millisecond count outgrows a 32-bit int after about 24 days.
    const std::optional<std::int64_t> ms = platform::parse_whole<std::int64_t>(text);
    if (!ms || *ms < 0)
        throw CommandError{"MS must be a count of milliseconds from 0"};
    return *ms;
}

// These words are part of the answers that scripts read. The switch has no default, so a compiler
// can warn when a new outcome lacks a name; the return after it serves values outside the
// enumeration.
const char* outcome_name(TapOutcome outcome)
{
    switch (outcome) {
    case TapOutcome::Ran:
        return "ran";
    case TapOutcome::Hidden:
        return "hidden";
    case TapOutcome::Ignored:
        return "ignored";
    case TapOutcome::Armed:
        return "armed";
    case TapOutcome::Asked:
        return "asked";
    case TapOutcome::NotAButton:
        return "not a button";
    }
    return "ran";
}

// Finds the named scene object, then steps down one child index per slash: Object_customing/1/0 is
// child 0 of child 1 of Object_customing. It throws CommandError instead of returning null, so
// callers can use the reference unchecked.
platform::Element& resolve(Game& game, std::string_view path)
{
    if (path.empty())
        throw CommandError{"missing PATH"};
    std::string_view rest = path;
    const auto slash = rest.find('/');
    const std::string_view name = rest.substr(0, slash);
    // The lookup gives null for an unknown name, and a path that begins with a slash has an empty
    // name; both are refused before the pointer is used.
    platform::Element* element = game.scene().find(name);
    if (name.empty() || !element)
        throw CommandError{"unknown path: " + std::string(path)};
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    // slash is fixed before the loop and only says whether there are indices at all. The loop ends
    // through the break after the last index or through a throw.
    while (slash != std::string_view::npos) {
        const auto next = rest.find('/');
        const std::string_view part = rest.substr(0, next);
        const std::optional<int> index = platform::parse_whole<int>(part);
        // The range is checked against this element's own children before child() is called, and
        // the error quotes the whole path rather than the failing part.
        if (!index || *index < 0 || *index >= element->child_count())
            throw CommandError{"unknown path: " + std::string(path)};
        element = &element->child(*index);
        if (next == std::string_view::npos)
            break;
        rest = rest.substr(next + 1);
    }
    return *element;
}

}

// Without the flag the driver behaves as it does without --resume.
Driver::Driver(std::unique_ptr<platform::Storage> storage, platform::RandomSource random)
    : Driver(std::move(storage), random, false)
{}

// Members are initialised in the order the class declares them, so the storage, the random source,
// m_log and the debug log must be declared before m_game, which is built from them and may log at
// once. The log callback holds this, so a Driver must stay at its address.
Driver::Driver(std::unique_ptr<platform::Storage> storage, platform::RandomSource random, bool resume)
    : m_storage(std::move(storage))
    , m_random(random)
    , m_debug_log([this](std::string_view line) { m_log.emplace_back(line); })
    , m_game(std::make_unique<Game>(m_debug_log, *m_storage, m_random))
{
    // The game is started before keep_round, which is called with either value of the flag.
    m_game->start();
    m_game->keep_round(resume);
}

// Splits off the verb and lets one branch carry it out. A branch with something to report returns
// its own JSON; the others fall through to the plain ok at the end. Helpers signal a bad argument
// by throwing, and the catch blocks below turn that into the answer.
std::string Driver::handle(std::string_view line)
{
    // Input with Windows line ends keeps its \r after getline, and it would otherwise become part
    // of the last argument.
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    // The empty string tells the caller to print nothing. A line of spaces is not blank here: its
    // verb is empty and it answers as an unknown command.
    if (line.empty() || line.starts_with('#'))
        return {};
    std::string_view rest = line;
    const std::string_view verb = next_word(rest);
    try {
        if (verb == "frames") {
            // The upper limit bounds how long one line can hold up the next. A count of 0 is
            // valid, runs nothing and answers ok.
            const std::optional<int> count = platform::parse_whole<int>(rest);
            if (!count || *count < 0 || *count > 1000000)
                throw CommandError{"frames needs a count from 0 to 1000000"};
            for (int i = 0; i < *count; ++i)
                m_game->frame();
        } else if (verb == "press") {
            // Only a press that ran leaves the switch and reaches the ok answer; the other two
            // results become errors.
            switch (m_game->press(resolve(*m_game, rest))) {
            case platform::FrameLoop::Pressed::Ran:
                break;
            case platform::FrameLoop::Pressed::Hidden:
                return error("hidden");
            case platform::FrameLoop::Pressed::NotAButton:
                throw CommandError{"not a button"};
            }
        } else if (verb == "tap") {
            // The page's tap: the same press behind the party features' filter.
            platform::Element& element = resolve(*m_game, next_word(rest));
            // PATH is cut off in a statement of its own because next_word shortens rest, which
            // must hold only MS by now. It also means a bad path is reported before a bad time.
            const TapOutcome outcome = m_game->tap(element, milliseconds(rest));
            if (outcome == TapOutcome::NotAButton)
                throw CommandError{"not a button"};
            if (outcome == TapOutcome::Hidden)
                return error("hidden");
            // A tap that was ignored, armed or asked about still answers ok, and the "tap" field
            // tells it from one that ran.
            return Json{{"ok", true}, {"tap", outcome_name(outcome)}}.dump();
        } else if (verb == "back") {
            // The page's back gesture: which button it stood for, and what the tap came to.
            const std::int64_t ms = milliseconds(rest);
            // Asked before the gesture is carried out, since running it can change the screen and
            // with it the button it stands for.
            platform::Element* button = m_game->part<BackGesture>().stands_for();
            const std::optional<TapOutcome> outcome = m_game->back(ms);
            // No outcome means there was no tap to make, and the answer says so with a null "back"
            // rather than an error.
            if (!outcome)
                return Json{{"ok", true}, {"back", nullptr}}.dump();
            return Json{{"ok", true}, {"back", button->name()}, {"tap", outcome_name(*outcome)}}.dump();
        } else if (verb == "update") {
            // The page's news of a downloaded version, and what the players made of it.
            auto& prompt = m_game->part<UpdatePrompt>();
            // The news is stored before the answer is built, so "update waiting" already reports
            // the new state, while a bare "update" only reads it.
            if (rest == "waiting")
                prompt.set_waiting();
            else if (!rest.empty())
                throw CommandError{"update takes nothing or \"waiting\""};
            return Json{{"ok", true}, {"waiting", prompt.waiting()}, {"accepted", prompt.accepted()}}.dump();
        } else if (verb == "link") {
            // The page's address fragment at its start: a shared list, or anything else.
            m_game->part<ListShare>().open(rest);
        } else if (verb == "table") {
            // The page's news of the browser's lock: this tab holds the table, or lost it to another.
            auto& table = m_game->part<OneTable>();
            // Either word sets the flag, and a bare "table" only reports it. Other text is refused
            // without touching the state.
            if (rest == "held" || rest == "lost")
                table.set_held(rest == "held");
            else if (!rest.empty())
                throw CommandError{"table takes nothing, \"held\" or \"lost\""};
            return Json{{"ok", true}, {"held", table.held()}, {"wanted", table.wanted()}}.dump();
        } else if (verb == "clock") {
            m_game->clock(milliseconds(rest));
        } else if (verb == "call") {
            const std::string name(next_word(rest));
            // The path is optional and a command without one gets a null element. A path that is
            // given must resolve, or the command does not run. It takes the whole remainder, so
            // unlike in tap or type it may contain spaces.
            platform::Element* pressed = rest.empty() ? nullptr : &resolve(*m_game, rest);
            if (!m_game->call(name, pressed))
                throw CommandError{"unknown command: " + name};
        } else if (verb == "type" || verb == "choose") {
            platform::Element& element = resolve(*m_game, next_word(rest));
            // The element is refused before its text is read.
            if (verb == "type") {
                platform::FrameLoop::check_typable(element);
                m_game->loop().type(element, text_argument(rest));
            } else {
                platform::FrameLoop::check_choosable(element);
                m_game->loop().choose(element, text_argument(rest));
            }
        } else if (verb == "get") {
            return get(rest);
        } else if (verb == "state") {
            if (!rest.empty())
                throw CommandError{"state takes no arguments"};
            return state();
        } else if (verb == "log") {
            if (!rest.empty())
                throw CommandError{"log takes no arguments"};
            // The exchange hands over the collected lines and leaves m_log empty, so each line is
            // reported once and a second "log" straight after gives an empty array.
            return Json{{"log", std::exchange(m_log, {})}}.dump(-1, ' ', false, Json::error_handler_t::replace);
        } else {
            throw CommandError{"unknown command: " + std::string(verb)};
        }
    } catch (const CommandError& failure) {
        // Needs its own handler because CommandError does not derive from std::exception.
        return error(failure.what);
    } catch (const std::exception& failure) {
        // Takes in what the game, the element checks and the JSON library throw, so the caller's
        // read loop goes on with the next line.
        return error(failure.what());
    }
    return R"({"ok":true})";
}

// An unresolvable path throws out of here and is answered by handle.
std::string Driver::get(std::string_view path)
{
    const platform::Element& element = resolve(*m_game, path);
    const platform::Color color = element.color();
    const platform::Vec3 position = element.position();
    // A braced list whose items are all pairs starting with a string becomes an object, and other
    // lists, such as the four colour parts, become arrays. Keys keep the order written here
    // because Json is the ordered variant. For "children" of 3, the indices 0 to 2 are valid in a
    // path.
    Json answer = {
        {"name", element.name()},
        {"on", element.active()},
        {"visible", element.visible()},
        {"text", element.text()},
        {"color", {number(color.r), number(color.g), number(color.b), number(color.a)}},
        {"position", {number(position.x), number(position.y), number(position.z)}},
        {"children", element.child_count()},
    };
    return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Gathers the screen state, the round and the party features into one object. It only reads, so
// asking for it between commands does not alter the game.
std::string Driver::state()
{
    // A component the game lacks would be a wiring fault; report it, do not crash.
    try {
        const Temporality& round = m_game->round();
        // Instantiated with the same ordered Json type, so the result can be moved into the answer
        // as a nested object.
        Json temporality = round_json<Json>(round);
        Json answer = {
            {"Main.control", m_game->main().control},
            {"Main.delate", m_game->main().current_delate()},
            {"TextControl.control", m_game->text_control().control},
            {"Button.control", m_game->button().control},
            {"Button.step", m_game->button().current_step()},
            {"Effect.control", m_game->effect().control},
            {"Effect.int_time", m_game->effect().int_time},
            {"Temporality", std::move(temporality)},
        };
        // The test is whether there is a value, not whether it is nonzero, so player 0 is written
        // as 0. Without one the key stays and holds null, so scripts find the same keys every
        // time. The other optional fields below follow the same pattern.
        const auto speaker = m_game->part<FirstSpeaker>().first_speaker();
        answer["Party"] = {
            {"votesToTakeBack", m_game->part<VoteHistory>().votes_to_take_back()},
            {"firstSpeaker", speaker ? Json(*speaker) : Json(nullptr)},
            {"answerArmed", m_game->part<TapFilter>().answer_armed()},
        };
        const auto& timer = m_game->part<DiscussionTimer>();
        const auto timer_speaker = timer.speaker();
        answer["Timer"] = {
            {"choice", timer.choice().key},
            {"shown", timer.shown()},
            {"running", timer.running()},
            {"remainingMs", timer.remaining_ms()},
            {"speaker", timer_speaker ? Json(*timer_speaker) : Json(nullptr)},
            {"ranOut", timer.ran_out()},
            {"alarms", timer.alarms()},
            {"muted", timer.muted()},
        };
        const auto& guess = m_game->part<BlankGuess>();
        const auto asking = guess.asking();
        const auto outcome = guess.outcome();
        answer["BlankGuess"] = {
            {"rule", guess.rule_on()},
            {"asking", asking ? Json(*asking) : Json(nullptr)},
            {"outcome", outcome ? Json(*outcome) : Json(nullptr)},
        };
        answer["Names"] = m_game->part<PlayerNames>().names();
        const Scores& scores = m_game->part<Scores>();
        const auto winner = scores.round_winner();
        answer["Scores"] = {
            {"rounds", scores.rounds()},
            {"points", scores.points()},
            {"roundWinner", winner ? Json(*winner) : Json(nullptr)},
            {"roundPoints", scores.round_points()},
            {"resetArmed", scores.reset_armed()},
        };
        answer["Theme"] = m_game->part<ThemeChoice>().theme_key();
        // Names and captions can come from typed raw bytes, so invalid UTF-8 is replaced here
        // instead of making dump throw.
        return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
    } catch (const platform::Failure& failure) {
        // Other exceptions pass through to handle, which answers them in the same form.
        return error(failure.what());
    }
}

}
