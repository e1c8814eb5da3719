// Base of every game component: a lifecycle of wake, before-first-frame and per-frame steps.
#pragma once

#include "platform/type_key.hpp"

namespace platform {

class Clock;
class DebugLog;
class Element;
class Events;
class RandomSource;
class Scene;
class Storage;

// The platform objects a component reaches: the scene, the debug log, the
// persistent files and the randomness. Tests and front ends choose them.
struct Services {
    Scene& scene;
    DebugLog& log;
    Storage& storage;
    RandomSource& random;
};

class Component {
public:
    virtual ~Component() = default;

    // When the scene wakes, before any before-first-frame step.
    virtual void awake() {}
    // Once, before the first frame.
    virtual void start() {}
    // Every frame.
    virtual void update() {}

    // The object this component lives on.
    Element& object() const { return *m_object; }
    Scene& scene() const;
    DebugLog& log() const;
    Storage& storage() const;
    RandomSource& random() const;
    Events& events() const;
    Clock& clock() const;

private:
    friend class Element;
    void attach(Element& object, TypeKey type)
    {
        m_object = &object;
        m_type = type;
    }
    Element* m_object = nullptr;
    TypeKey m_type = nullptr;  // of the class it was added as, for finding it by type
};

}
