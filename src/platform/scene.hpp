// The scene: the element tree loaded from the scene file, and the services its components use.
#pragma once

#include "platform/clock.hpp"
#include "platform/component.hpp"
#include "platform/element.hpp"
#include "platform/events.hpp"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// A scene made into constant tables when the program is built, in few bytes:
// each distinct string, position and colour is stored once and the elements
// refer to them by number. The nodes list the tree in pre-order: an element's
// `child_count` children follow it, each with its own subtree.
//
// A node's string numbers (SceneTable::string) alternate with its fields that
// are mostly 0: the module's linker splits its data around every run of zero
// bytes, and a table split 650 times compresses 0.5 KB worse.
struct SceneNode {
    std::uint16_t name;
    std::uint16_t child_count;
    std::uint16_t text;
    std::uint16_t options;  // its options: `option_count` string numbers from SceneTable::options[options]
    std::uint16_t command;
    std::uint16_t option_count;
    std::uint16_t style;
    std::uint16_t position;  // a number in SceneTable::positions
    std::uint16_t placeholder;
    std::uint16_t color;  // a number in SceneTable::colors
    ElementKind kind;
    bool on;
    bool numeric;
    bool multiline;
};

struct SceneTable {
    std::string_view strings;               // every distinct string, one after another
    std::span<const std::uint32_t> starts;  // string k is strings[starts[k], starts[k + 1]); one more at the end
    std::uint16_t empty;                    // the number of "": fields holding it need no look-up
    std::span<const std::uint16_t> options;
    std::span<const Vec3> positions;
    std::span<const Color> colors;
    std::span<const SceneNode> nodes;

    // String k; throws Failure when there is none. Inline, as start-up asks it
    // for every field of every element.
    std::string_view string(std::size_t k) const
    {
        if (k + 1 >= starts.size())
            past_end();
        return strings.substr(starts[k], starts[k + 1] - starts[k]);
    }
    // The string numbers of a node's options; throws Failure when they lie past the end.
    std::span<const std::uint16_t> options_of(const SceneNode& node) const;

    // Throws the Failure of a number past the end of its list.
    [[noreturn]] static void past_end();
};

class Scene {
public:
    // Builds the tree from the scene file's JSON text; throws Failure when the
    // text is not a valid scene.
    Scene(std::string_view scene_json, DebugLog& log, Storage& storage, RandomSource& random);
    // Builds the same tree from a table of its elements, with nothing to parse.
    Scene(const SceneTable& table, DebugLog& log, Storage& storage, RandomSource& random);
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
