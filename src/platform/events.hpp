// Typed announcements: whoever publishes says what happened, every subscriber hears it with its facts.
#pragma once

#include "platform/debug_log.hpp"
#include "platform/kept_call.hpp"
#include "platform/type_key.hpp"

#include <utility>
#include <vector>

namespace platform {

class Events {
public:
    explicit Events(DebugLog& log) : m_log(log) {}
    Events(const Events&) = delete;
    Events& operator=(const Events&) = delete;

    // `handler` hears every later `Event`, after those that subscribed before it.
    template<class Event, class Handler>
    void subscribe(Handler handler)
    {
        m_handlers.push_back(
            {type_key<Event>(), [handler](const void* event) { handler(*static_cast<const Event*>(event)); }});
    }

    // Tells every subscriber of `Event`. Each runs guarded on its own, as a
    // frame loop step does: a failing one is logged and the rest still hear it,
    // and the publisher goes on.
    template<class Event>
    void publish(const Event& event)
    {
        deliver(type_key<Event>(), &event);
    }

private:
    void deliver(TypeKey type, const void* event)
    {
        // By index: a handler may subscribe further handlers.
        for (std::size_t i = 0; i < m_handlers.size(); ++i) {
            if (m_handlers[i].first != type)
                continue;
            // A copy: a handler that subscribes may move the list under its own call.
            const KeptCall<const void*> hear = m_handlers[i].second;
            guarded(m_log, [&] { hear(event); });
        }
    }

    DebugLog& m_log;
    std::vector<std::pair<TypeKey, KeptCall<const void*>>> m_handlers;
};

}
