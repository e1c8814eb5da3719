// Typed announcements: whoever publishes says what happened, every subscriber hears it with its facts.
#pragma once

#include "platform/debug_log.hpp"
#include "platform/type_key.hpp"

#include <functional>
#include <map>
#include <vector>

namespace platform {

class Events {
public:
    explicit Events(DebugLog& log) : m_log(log) {}
    Events(const Events&) = delete;
    Events& operator=(const Events&) = delete;

    // `handler` hears every later `Event`, after those that subscribed before it.
    template<class Event>
    void subscribe(std::function<void(const Event&)> handler)
    {
        m_handlers[type_key<Event>()].push_back(
            [handler = std::move(handler)](const void* event) { handler(*static_cast<const Event*>(event)); });
    }

    // Tells every subscriber of `Event`. Each runs guarded on its own, as a
    // frame loop step does: a failing one is logged and the rest still hear it,
    // and the publisher goes on.
    template<class Event>
    void publish(const Event& event)
    {
        const auto found = m_handlers.find(type_key<Event>());
        if (found == m_handlers.end())
            return;
        // By index: a handler may subscribe further handlers.
        for (std::size_t i = 0; i < found->second.size(); ++i)
            guarded(m_log, [&] { found->second[i](&event); });
    }

private:
    DebugLog& m_log;
    std::map<TypeKey, std::vector<std::function<void(const void*)>>> m_handlers;
};

}
