// Element tree operations, each checked: a bad index or kind is a Failure, never undefined behaviour.
#include "platform/element.hpp"

#include "platform/scene.hpp"

#include <string>

namespace platform {

// Edits the element tree and tells the scene about each real difference. The setters here compare
// before they store, and only a changed value reaches mark(), which passes the element and a
// Change bit to the scene. Ownership runs down through m_children while m_parent points back up,
// and both visible() and the text rule for input fields depend on that back pointer.
std::string_view kind_name(ElementKind kind)
{
    switch (kind) {
    case ElementKind::Object:
        return "object";
    case ElementKind::Panel:
        return "panel";
    case ElementKind::Text:
        return "text";
    case ElementKind::InputField:
        return "input";
    case ElementKind::Button:
        return "button";
    case ElementKind::Dropdown:
        return "dropdown";
    }
    return "object";
}

// The scene is held by reference, so it must outlive the element.
Element::Element(Scene& scene, std::string name, ElementKind kind)
    : m_scene(scene)
    , m_name(std::move(name))
    , m_kind(kind)
{}

Element::~Element() = default;

void Element::set_active(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    mark(ChangeActive);
}

bool Element::visible() const
{
    // Starts at the element itself; one inactive ancestor, however far up, hides it.
    for (const Element* element = this; element; element = element->m_parent) {
        if (!element->m_active)
            return false;
    }
    return true;
}

Element& Element::child(int index) const
{
    if (index < 0 || index >= child_count())
        throw Failure("\"" + m_name + "\" has no child " + std::to_string(index));
    return *m_children[static_cast<std::size_t>(index)];
}

Element& Element::add_child(std::unique_ptr<Element> child)
{
    // `child` must not be null. The link is set first because the next line moves the pointer
    // away.
    child->m_parent = this;
    m_children.push_back(std::move(child));
    return *m_children.back();
}

void Element::set_position(Vec3 position)
{
    if (m_position == position)
        return;
    m_position = position;
    mark(ChangePosition);
}

void Element::set_text(std::string text)
{
    switch (m_kind) {
    case ElementKind::Text:
        // The label of an input field is the field's face: keep both the same.
        if (m_parent && m_parent->m_kind == ElementKind::InputField
            && &m_parent->child(m_parent->child_count() - 1) == this)
            m_parent->store_text(text);
        store_text(std::move(text));
        return;
    case ElementKind::InputField:
        // The label gets store_text(), not set_text(), which would write to this field again. With
        // no child, or a last child of another kind, only the field's own text changes.
        if (child_count() > 0) {
            Element& label = child(child_count() - 1);
            if (label.m_kind == ElementKind::Text)
                label.store_text(text);
        }
        store_text(std::move(text));
        return;
    case ElementKind::Dropdown:
        store_text(std::move(text));
        return;
    default:
        throw Failure("\"" + m_name + "\" has no text");
    }
}

void Element::store_text(std::string text)
{
    if (m_text == text)
        return;
    m_text = std::move(text);
    mark(ChangeText);
}

void Element::set_color(Color color)
{
    if (m_kind != ElementKind::Text)
        throw Failure("\"" + m_name + "\" has no colour");
    if (m_color == color)
        return;
    m_color = color;
    mark(ChangeColor);
}

void Element::mark(Change change)
{
    m_scene.mark(*this, change);
}

}
