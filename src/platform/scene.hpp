// The scene: the element tree loaded from the scene file, and the services its components use.
#pragma once

#include "platform/clock.hpp"
#include "platform/component.hpp"
#include "platform/element.hpp"
#include "platform/events.hpp"

#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// One element of a scene as a constant, for a scene made into a table when the
// program is built. The table lists the tree in pre-order: an element's
// `child_count` children follow it, each with its own subtree.
struct SceneNode {
    std::string_view name;
    ElementKind kind;
    bool on;
    Vec3 position;
    Color color;
    std::string_view text;
    std::string_view command;
    std::span<const std::string_view> options;
    std::string_view style;
    std::string_view placeholder;
    bool numeric;
    int child_count;
};

class Scene {
public:
    // Builds the tree from the scene file's JSON text; throws Failure when the
    // text is not a valid scene.
    Scene(std::string_view scene_json, DebugLog& log, Storage& storage, RandomSource& random);
    // Builds the same tree from a table of its elements, with nothing to parse.
    Scene(std::span<const SceneNode> nodes, DebugLog& log, Storage& storage, RandomSource& random);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The first element in pre-order with this object name, or nullptr.
    Element* find(std::string_view name) const;
    // The same, and it must be of `kind`: throws Failure, naming the element,
    // when it is of another kind.
    Element* find(std::string_view name, ElementKind kind) const;
    // Every element in pre-order; an element's id is its index here.
    const std::vector<Element*>& elements() const { return m_elements; }

    Services& services() { return m_services; }
    // What the components announce to each other, and the front end's time.
    Events& events() { return m_events; }
    Clock& clock() { return m_clock; }

    // The elements changed since the last call, each with what changed, in the
    // order they first changed.
    std::vector<std::pair<Element*, unsigned>> take_changes();

private:
    friend class Element;
    void mark(Element& element, Change change);
    void index(Element& element);
    void finish();

    Services m_services;
    Events m_events;
    Clock m_clock;
    std::vector<std::unique_ptr<Element>> m_roots;
    std::vector<Element*> m_elements;
    std::vector<unsigned> m_changes;  // per element id
    std::vector<int> m_changed;       // ids with a pending change
};

}
