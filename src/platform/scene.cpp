// Loading the scene file and tracking what changed for the front ends.
//
// The scene file is a JSON object {"objects": [element, ...]}; an element is
// {"name", "kind", "on", "text", "color", "position", "command", "options",
//  "style", "placeholder", "numeric", "multiline", "children"}, every key optional but "kind"
// (one of "object", "panel", "text", "input", "button", "dropdown").
#include "platform/scene.hpp"

#include "platform/json.hpp"

#include <string>

namespace platform {

namespace {

using platform::Json;

ElementKind kind_from(const std::string& kind)
{
    for (const ElementKind known : element_kinds) {
        if (kind == kind_name(known))
            return known;
    }
    throw Failure("unknown element kind \"" + kind + "\"");
}

std::unique_ptr<Element> build(Scene& scene, const Json& node)
{
    auto element = std::make_unique<Element>(scene, node.value("name", std::string()),
                                             kind_from(node.at("kind").get<std::string>()));
    element->set_active(node.value("on", true));
    if (node.contains("position")) {
        const auto& p = node.at("position");
        element->set_position({p.at(0).get<float>(), p.at(1).get<float>(), p.at(2).get<float>()});
    }
    if (node.contains("color")) {
        const auto& c = node.at("color");
        element->set_color({c.at(0).get<float>(), c.at(1).get<float>(), c.at(2).get<float>(), c.at(3).get<float>()});
    }
    element->set_command(node.value("command", std::string()));
    element->set_options(node.value("options", std::vector<std::string>()));
    element->set_style(node.value("style", std::string()));
    element->set_placeholder(node.value("placeholder", std::string()));
    element->set_numeric(node.value("numeric", false));
    element->set_multiline(node.value("multiline", false));
    // Read in place: value() would copy every subtree at every level.
    if (const Json* children = node.find("children")) {
        for (const auto& child : *children)
            element->add_child(build(scene, child));
    }
    // After the children, so an input field's label takes the field's text.
    if (node.contains("text"))
        element->set_text(node.at("text").get<std::string>());
    return element;
}

// Entry k of a table's list, checked: a table that does not hold together fails as a broken file does.
template<class T>
const T& entry(std::span<const T> list, std::size_t k)
{
    if (k >= list.size())
        SceneTable::past_end();
    return list[k];
}

// The element at `next` and its subtree; `next` moves past them.
std::unique_ptr<Element> build(Scene& scene, const SceneTable& table, std::size_t& next)
{
    const SceneNode& node = entry(table.nodes, next++);
    auto element = std::make_unique<Element>(scene, std::string(table.string(node.name)), node.kind);
    element->set_active(node.on);
    element->set_position(entry(table.positions, node.position));
    // Only labels have a colour; the others hold the default.
    if (node.kind == ElementKind::Text)
        element->set_color(entry(table.colors, node.color));
    // Most elements leave most fields empty: those need no look-up.
    if (node.command != table.empty)
        element->set_command(std::string(table.string(node.command)));
    if (node.option_count > 0) {
        std::vector<std::string> options;
        for (const std::uint16_t option : table.options_of(node))
            options.emplace_back(table.string(option));
        element->set_options(std::move(options));
    }
    if (node.style != table.empty)
        element->set_style(std::string(table.string(node.style)));
    if (node.placeholder != table.empty)
        element->set_placeholder(std::string(table.string(node.placeholder)));
    element->set_numeric(node.numeric);
    element->set_multiline(node.multiline);
    for (int i = 0; i < node.child_count; ++i)
        element->add_child(build(scene, table, next));
    // After the children, as the file's loader does; a field and its label hold the same text.
    if (node.text != table.empty)
        element->set_text(std::string(table.string(node.text)));
    return element;
}

}

Scene::Scene(std::string_view scene_json, DebugLog& log, Storage& storage, RandomSource& random)
    : m_services{*this, log, storage, random}
    , m_events(log)
{
    try {
        const Json document = Json::parse(scene_json);
        for (const auto& node : document.at("objects"))
            m_roots.push_back(build(*this, node));
    } catch (const Json::exception& error) {
        throw Failure(std::string("invalid scene file: ") + error.what());
    }
    finish();
}

std::span<const std::uint16_t> SceneTable::options_of(const SceneNode& node) const
{
    if (std::size_t{node.options} + node.option_count > options.size())
        past_end();
    return options.subspan(node.options, node.option_count);
}

void SceneTable::past_end()
{
    throw Failure("scene table refers past its end");
}

Scene::Scene(const SceneTable& table, DebugLog& log, Storage& storage, RandomSource& random)
    : m_services{*this, log, storage, random}
    , m_events(log)
{
    std::size_t next = 0;
    while (next < table.nodes.size())
        m_roots.push_back(build(*this, table, next));
    finish();
}

void Scene::finish()
{
    for (const auto& root : m_roots)
        index(*root);
    m_changes.assign(m_elements.size(), ChangeNone);
    m_changed.clear();
}

Scene::~Scene() = default;

void Scene::index(Element& element)
{
    element.m_id = static_cast<int>(m_elements.size());
    m_elements.push_back(&element);
    for (int i = 0; i < element.child_count(); ++i)
        index(element.child(i));
}

Element* Scene::find(std::string_view name) const
{
    for (Element* element : m_elements) {
        if (element->name() == name)
            return element;
    }
    return nullptr;
}

Element* Scene::find(std::string_view name, ElementKind kind) const
{
    Element* element = find(name);
    if (element && element->kind() != kind)
        throw Failure("\"" + std::string(name) + "\" is a " + std::string(kind_name(element->kind()))
                      + " in the scene, not a " + std::string(kind_name(kind)));
    return element;
}

void Scene::mark(Element& element, Change change)
{
    // While the tree is being built nothing is indexed yet: nothing to report.
    if (element.m_id < 0)
        return;
    auto& pending = m_changes[static_cast<std::size_t>(element.m_id)];
    if (pending == ChangeNone)
        m_changed.push_back(element.m_id);
    pending |= change;
}

std::vector<std::pair<Element*, unsigned>> Scene::take_changes()
{
    std::vector<std::pair<Element*, unsigned>> result;
    result.reserve(m_changed.size());
    for (int id : m_changed) {
        auto& pending = m_changes[static_cast<std::size_t>(id)];
        result.emplace_back(m_elements[static_cast<std::size_t>(id)], pending);
        pending = ChangeNone;
    }
    m_changed.clear();
    return result;
}

}
