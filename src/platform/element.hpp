// One node of the scene tree: what the game switches, fills, reads and moves.
#pragma once

#include "platform/failure.hpp"
#include "platform/geometry.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

class Component;
class Scene;

enum class ElementKind : std::uint8_t { Object, Panel, Text, InputField, Button, Dropdown };

// Every kind, and the name the scene file gives it ("object", "panel", "text",
// "input", "button", "dropdown").
inline constexpr ElementKind element_kinds[] = {ElementKind::Object,     ElementKind::Panel,  ElementKind::Text,
                                                ElementKind::InputField, ElementKind::Button, ElementKind::Dropdown};
std::string_view kind_name(ElementKind kind);

// What a front end must redraw for an element since it last looked.
enum Change : unsigned {
    ChangeNone = 0,
    ChangeActive = 1,
    ChangeText = 2,
    ChangeColor = 4,
    ChangePosition = 8,
};

class Element {
public:
    Element(Scene& scene, std::string name, ElementKind kind);
    ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    // The scene object name; empty for anonymous elements.
    const std::string& name() const { return m_name; }
    ElementKind kind() const { return m_kind; }
    Scene& scene() const { return m_scene; }
    // Index in the scene's pre-order list, stable for the scene's lifetime.
    int id() const { return m_id; }

    // The element's own on/off flag.
    bool active() const { return m_active; }
    void set_active(bool active);
    // On, and every ancestor on too: what a player can see and tap.
    bool visible() const;

    Element* parent() const { return m_parent; }
    int child_count() const { return static_cast<int>(m_children.size()); }
    // Child `index`, counted from 0; throws Failure when there is none.
    Element& child(int index) const;
    Element& add_child(std::unique_ptr<Element> child);

    Vec3 position() const { return m_position; }
    void set_position(Vec3 position);

    // A text label's text, an input field's text or a dropdown's caption; ""
    // for other kinds. Setting it on other kinds throws Failure. An input field
    // and the text label that is its last child always hold the same text.
    const std::string& text() const { return m_text; }
    void set_text(std::string text);

    // A text label's colour as stored, unclamped; (1, 1, 1, 1) for other kinds.
    // Setting it on other kinds throws Failure.
    Color color() const { return m_color; }
    void set_color(Color color);

    // The command a press runs (buttons), as the scene names it.
    const std::string& command() const { return m_command; }
    void set_command(std::string command) { m_command = std::move(command); }

    // The choices of a dropdown, in order.
    const std::vector<std::string>& options() const { return m_options; }
    void set_options(std::vector<std::string> options) { m_options = std::move(options); }

    // Presentation hints of the scene for front ends (style class, placeholder, keypad, several lines).
    const std::string& style() const { return m_style; }
    void set_style(std::string style) { m_style = std::move(style); }
    const std::string& placeholder() const { return m_placeholder; }
    void set_placeholder(std::string placeholder) { m_placeholder = std::move(placeholder); }
    bool numeric() const { return m_numeric; }
    void set_numeric(bool numeric) { m_numeric = numeric; }
    bool multiline() const { return m_multiline; }
    void set_multiline(bool multiline) { m_multiline = multiline; }

    // Components in the order they were added.
    template<class T, class... Args>
    T& add_component(Args&&... args);
    // The first component of type T; throws Failure when there is none.
    template<class T>
    T& get_component() const;
    // The same, or nullptr when there is none.
    template<class T>
    T* find_component() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

private:
    friend class Scene;
    void mark(Change change);
    void store_text(std::string text);

    Scene& m_scene;
    std::string m_name;
    ElementKind m_kind;
    int m_id = -1;
    bool m_active = true;
    Element* m_parent = nullptr;
    std::vector<std::unique_ptr<Element>> m_children;
    Vec3 m_position;
    std::string m_text;
    Color m_color;
    std::string m_command;
    std::vector<std::string> m_options;
    std::string m_style;
    std::string m_placeholder;
    bool m_numeric = false;
    bool m_multiline = false;
    std::vector<std::unique_ptr<Component>> m_components;
};

// A nullable handle to an element: using an empty one throws Failure, the way
// an unassigned scene reference fails when the game touches it.
class Ref {
public:
    Ref() = default;
    Ref(Element* element) : m_element(element) {}

    Element& operator*() const { return get(); }
    Element* operator->() const { return &get(); }
    Element& get() const
    {
        if (!m_element)
            throw Failure("missing element");
        return *m_element;
    }
    explicit operator bool() const { return m_element != nullptr; }
    // The element, or nullptr when unassigned: for comparing which element a tap hit.
    Element* pointer() const { return m_element; }

private:
    Element* m_element = nullptr;
};

}

#include "platform/component.hpp"

namespace platform {

template<class T, class... Args>
T& Element::add_component(Args&&... args)
{
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& result = *component;
    component->attach(*this, type_key<T>());
    m_components.push_back(std::move(component));
    return result;
}

template<class T>
T* Element::find_component() const
{
    // By the exact class it was added as: a final class has no subclass that should match too.
    static_assert(std::is_final_v<T>, "components are found by their exact class: make it final");
    for (const auto& component : m_components) {
        if (component->m_type == type_key<T>())
            return static_cast<T*>(component.get());
    }
    return nullptr;
}

template<class T>
T& Element::get_component() const
{
    if (T* found = find_component<T>())
        return *found;
    throw Failure("no such component on \"" + m_name + "\"");
}
}
