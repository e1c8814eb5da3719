// The game behind the page: scene tree and frame changes as JSON, rich text split here, not in JavaScript.
#include "web_app.hpp"

#include "party/party.hpp"
#include "platform/failure.hpp"
#include "platform/rich_text.hpp"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <string_view>

namespace wordmole::web {

namespace {

using Json = nlohmann::json;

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

void put_text(Json& out, const platform::Element& element)
{
    if (element.kind() == platform::ElementKind::Text)
        out["runs"] = runs_json(element.text());
    else
        out["text"] = element.text();
}

std::string dump(const Json& json)
{
    // Typed text can hold lone surrogates that reach us as invalid UTF-8.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}

WebApp::WebApp()
    : m_log([](std::string_view line) {
        const bool is_error = line.substr(0, 6) == "error:";
        console_line(line.data(), static_cast<int>(line.size()), is_error);
    })
    , m_storage("/wordmole")
    , m_random(platform::RandomSource::from_entropy())
    , m_game(m_log, m_storage, m_random)
{}

void WebApp::start()
{
    m_game.start();
}

const std::string& WebApp::describe()
{
    Json elements = Json::array();
    for (const platform::Element* element : m_game.scene().elements()) {
        Json out = {
            {"id", element->id()},       {"parent", element->parent() ? element->parent()->id() : -1},
            {"name", element->name()},   {"kind", platform::kind_name(element->kind())},
            {"style", element->style()}, {"on", element->active()},
        };
        if (element->kind() == platform::ElementKind::Text || element->kind() == platform::ElementKind::InputField
            || element->kind() == platform::ElementKind::Dropdown)
            put_text(out, *element);
        if (element->kind() == platform::ElementKind::Text)
            out["color"] = color_json(element->color());
        const platform::Vec3 position = element->position();
        out["position"] = Json::array({position.x, position.y, position.z});
        if (!element->options().empty())
            out["options"] = element->options();
        if (!element->placeholder().empty())
            out["placeholder"] = element->placeholder();
        if (element->numeric())
            out["numeric"] = true;
        elements.push_back(std::move(out));
    }
    m_out = dump(elements);
    return m_out;
}

const std::string& WebApp::frame()
{
    m_game.frame();
    const auto changes = m_game.scene().take_changes();
    if (changes.empty()) {
        m_out.clear();
        return m_out;
    }
    Json out = Json::array();
    for (const auto& [element, mask] : changes) {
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
    m_out = dump(out);
    return m_out;
}

bool WebApp::press(int id)
{
    return m_game.press(element(id)) == platform::FrameLoop::Pressed::Ran;
}

int WebApp::tap(int id, double ms)
{
    platform::Element& tapped = element(id);
    if (tapped.kind() != platform::ElementKind::Button)
        return static_cast<int>(TapOutcome::Hidden);
    return static_cast<int>(m_game.tap(tapped, static_cast<std::int64_t>(ms)));
}

void WebApp::clock(double ms)
{
    m_game.party().clock(static_cast<std::int64_t>(ms));
}

void WebApp::set_text(int id, std::string text)
{
    m_game.loop().enter(element(id), std::move(text));
}

platform::Element& WebApp::element(int id)
{
    const auto& elements = m_game.scene().elements();
    if (id < 0 || id >= static_cast<int>(elements.size()))
        throw platform::Failure("no element with id " + std::to_string(id));
    return *elements[static_cast<std::size_t>(id)];
}

}
