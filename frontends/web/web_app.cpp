// The game behind the page: scene tree and frame changes as JSON, rich text split here, not in JavaScript.
#include "web_app.hpp"

#include "game/page_contract.hpp"
#include "party/discussion_timer.hpp"
#include "party/list_share.hpp"
#include "party/one_table.hpp"
#include "party/reveal_touch.hpp"
#include "party/tap_filter.hpp"
#include "party/update_prompt.hpp"
#include "platform/failure.hpp"
#include "platform/json.hpp"
#include "platform/rich_text.hpp"
#include "platform/utf8.hpp"

#include <emscripten.h>

#include <cmath>
#include <string>
#include <string_view>
#include <utility>

namespace wordmole::web {

namespace {

using platform::Json;

// JavaScript, which clang-format would break.
// clang-format off
EM_JS(void, console_line, (const char* line, int size, int is_error), {
    var text = UTF8ToString(line, size);
    if (is_error)
        console.warn(text);
    else
        console.log(text);
});
// clang-format on

Json color_json(platform::Color color)
{
    return Json::array({color.r, color.g, color.b, color.a});
}

// A text label's text as [text, colour or null] pairs; the page turns each
// into a text node or a coloured span, never into markup.
Json runs_json(std::string_view text)
{
    Json runs = Json::array();
    for (const auto& run : platform::rich_text_runs(text))
        runs.push_back(Json::array({run.text, run.color ? color_json(*run.color) : Json(nullptr)}));
    return runs;
}

// Used by frame() for a text change. A label goes out under "runs" and any other kind under
// "text", so the page picks its handling by which key is present. describe() makes the same split
// but writes "text" for input fields and dropdowns only.
void put_text(Json& out, const platform::Element& element)
{
    if (element.kind() == platform::ElementKind::Text)
        out["runs"] = runs_json(element.text());
    else
        out["text"] = element.text();
}

// Well-formed UTF-8 with nothing JSON escapes: the text can go out as it is.
bool plain(std::string_view text)
{
    // Read as unsigned: where char is signed, bytes from 0x80 up would be negative and fail the
    // test for a multi-byte character.
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    while (p != end) {
        if (*p >= 0x80) {
            // A multi-byte character is skipped whole, so a two-byte "é" moves p by 2. A length of
            // 0 marks a broken sequence, which append() must leave to Json to replace.
            const std::size_t length = platform::utf8_length(p, end);
            if (length == 0)
                return false;
            p += length;
            continue;
        }
        if (*p < 0x20 || *p == '"' || *p == '\\')
            return false;
        ++p;
    }
    return true;
}

// One value written as Json::dump() writes it (a broken character as U+FFFD), onto `out`.
void append(std::string& out, std::string_view text)
{
    if (!plain(text)) {
        Json(text).dump(out);
        return;
    }
    out += '"';
    out += text;
    out += '"';
}
// Negative zero equals 0.0f, so the sign bit is tested as well; -0.0f goes to Json::dump() and is
// not flattened to "0.0".
void append(std::string& out, float value)
{
    // The scene's usual values, without a number formatter.
    if (value == 0.0f && !std::signbit(value))
        out += "0.0";
    else if (value == 1.0f)
        out += "1.0";
    else
        Json(value).dump(out);
}
void append(std::string& out, platform::Color color)
{
    color_json(color).dump(out);
}

}

// The game is built from the log, storage and random source. Members are initialised in the order
// the class declares them, so those three must stay declared before m_game.
WebApp::WebApp()
    : m_log([](std::string_view line) {
        // A line shorter than six characters is fine here: substr() cuts it to what there is, and
        // it compares unequal. The size is passed along because a string_view need not end in a
        // NUL.
        const bool is_error = line.substr(0, 6) == "error:";
        console_line(line.data(), static_cast<int>(line.size()), is_error);
    })
    , m_storage("/wordmole")
    , m_random(platform::RandomSource::from_entropy())
    , m_game(m_log, m_storage, m_random)
{}

void WebApp::start()
{
    // The flag is set before the game starts, so a second call returns at once.
    if (std::exchange(m_started, true))
        return;
    m_game.start();
    // A reload comes back to the round it left.
    m_game.keep_round(true);
}

// Fills m_out, the buffer frame() also uses, so either call overwrites the text the other
// returned. The scene's pending changes are not taken here; the next frame() still reports them.
const std::string& WebApp::describe()
{
    // Written out as the tree is walked, with no JSON tree built first: this
    // is on the way to the page's first layout.
    std::string& out = m_out;
    out.clear();
    out.reserve(64 * 1024);
    out += '[';
    for (const platform::Element* element : m_game.scene().elements()) {
        // Ids are indices into this list, so only the first element, id 0, goes without a comma
        // before it.
        if (element->id() > 0)
            out += ',';
        out += "{\"id\":";
        out += std::to_string(element->id());
        out += ",\"parent\":";
        // A root has no parent and gets -1, which can't clash with an index.
        out += std::to_string(element->parent() ? element->parent()->id() : -1);
        out += ",\"name\":";
        append(out, element->name());
        out += ",\"kind\":";
        append(out, platform::kind_name(element->kind()));
        out += ",\"style\":";
        append(out, element->style());
        out += element->active() ? ",\"on\":true" : ",\"on\":false";
        if (element->kind() == platform::ElementKind::Text) {
            out += ",\"runs\":[";
            // A label with a plain run "a" and a coloured run "b" becomes
            // [["a",null],["b",[r,g,b,a]]]; a label without runs keeps an empty array.
            bool first = true;
            for (const auto& run : platform::rich_text_runs(element->text())) {
                out += first ? "[" : ",[";
                first = false;
                append(out, run.text);
                out += ',';
                if (run.color)
                    append(out, *run.color);
                else
                    out += "null";
                out += ']';
            }
            out += "],\"color\":";
            append(out, element->color());
        } else if (element->kind() == platform::ElementKind::InputField
                   || element->kind() == platform::ElementKind::Dropdown) {
            out += ",\"text\":";
            append(out, element->text());
        }
        const platform::Vec3 position = element->position();
        out += ",\"position\":[";
        append(out, position.x);
        out += ',';
        append(out, position.y);
        out += ',';
        append(out, position.z);
        out += ']';
        // Options, placeholder and numeric are left out when empty or false, so the page must read
        // a missing key as "none". "on" is written either way.
        if (!element->options().empty()) {
            out += ",\"options\":[";
            for (std::size_t i = 0; i < element->options().size(); ++i) {
                if (i > 0)
                    out += ',';
                append(out, element->options()[i]);
            }
            out += ']';
        }
        if (!element->placeholder().empty()) {
            out += ",\"placeholder\":";
            append(out, element->placeholder());
        }
        if (element->numeric())
            out += ",\"numeric\":true";
        out += '}';
    }
    out += ']';
    return out;
}

const std::string& WebApp::frame()
{
    // The frame runs before the changes are taken, so what it alters is in this answer and not one
    // call late.
    m_game.frame();
    const auto changes = m_game.scene().take_changes();
    // No changes give an empty string, not "[]", so the page can tell without parsing.
    if (changes.empty()) {
        m_out.clear();
        return m_out;
    }
    Json out = Json::array();
    for (const auto& [element, mask] : changes) {
        // The mask goes out with the values: if only the active state changed, the entry holds
        // just id, m and on.
        Json change = {{"id", element->id()}, {"m", mask}};
        if (mask & platform::ChangeActive)
            change["on"] = element->active();
        if (mask & platform::ChangeText)
            put_text(change, *element);
        if (mask & platform::ChangeColor)
            change["color"] = color_json(element->color());
        if (mask & platform::ChangePosition) {
            const platform::Vec3 position = element->position();
            change["position"] = Json::array({position.x, position.y, position.z});
        }
        out.push_back(std::move(change));
    }
    m_out = out.dump();
    return m_out;
}

int WebApp::tap(int id, double ms)
{
    // An unknown id throws in element() before the game sees the tap. The page's time is a double,
    // and the cast drops its fraction: 1234.7 becomes 1234.
    return static_cast<int>(m_game.tap(element(id), static_cast<std::int64_t>(ms)));
}

int WebApp::back(double ms)
{
    const auto outcome = m_game.back(static_cast<std::int64_t>(ms));
    return outcome ? static_cast<int>(*outcome) : back_leaves;
}

void WebApp::clock(double ms)
{
    m_game.clock(static_cast<std::int64_t>(ms));
}

bool WebApp::unsaved_edits()
{
    // Rows typed in a tab without the table could never be stored: taking it over does not ask.
    return m_game.part<TapFilter>().edits_unsaved() && m_game.part<OneTable>().held();
}

// Compares the parts' running counts with those last seen. If touches went from 3 to 5 between two
// calls, the page gets one cue_touch and 5 is remembered.
int WebApp::cues()
{
    int bits = 0;
    const int touches = m_game.part<RevealTouch>().touches();
    if (touches != std::exchange(m_touches, touches))
        bits |= cue_touch;
    const auto& timer = m_game.part<DiscussionTimer>();
    // The new count is stored even when the timer is muted, so unmuting later does not sound an
    // old alarm; a muted alarm still sends cue_alarm, without the tone.
    if (timer.alarms() != std::exchange(m_alarms, timer.alarms()))
        bits |= timer.muted() ? cue_alarm : cue_alarm | cue_tone;
    return bits;
}

void WebApp::update_waiting()
{
    m_game.part<UpdatePrompt>().set_waiting();
}

bool WebApp::update_accepted()
{
    return m_game.part<UpdatePrompt>().accepted();
}

void WebApp::table(bool held)
{
    m_game.part<OneTable>().set_held(held);
}

bool WebApp::table_wanted()
{
    return m_game.part<OneTable>().wanted();
}

void WebApp::link(std::string address, std::string fragment)
{
    auto& share = m_game.part<ListShare>();
    share.set_address(std::move(address));
    share.open(fragment);
}

void WebApp::set_text(int id, std::string text)
{
    // Typed text goes straight to the game's loop, not through tap(); an unknown id throws here
    // too.
    m_game.loop().enter(element(id), std::move(text));
}

platform::Element& WebApp::element(int id)
{
    const auto& elements = m_game.scene().elements();
    // With 10 elements, ids 0 to 9 pass and 10 throws. Negative ids are refused before the cast to
    // size_t, which would turn them into huge indices; that includes the -1 describe() gives as a
    // root's parent.
    if (id < 0 || id >= static_cast<int>(elements.size()))
        throw platform::Failure("no element with id " + std::to_string(id));
    return *elements[static_cast<std::size_t>(id)];
}

}
