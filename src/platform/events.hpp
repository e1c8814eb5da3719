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

    // `handler` (anything callable with a `const Event&`) hears every later
    // `Event`, after those that subscribed before it. Kept as it is inside the
    // one std::function that stores it, not wrapped in a second one first: the
    // web module holds each std::function's machinery once per type.
    template<class Event, class Handler>
    void subscribe(Handler handler)
    {
        m_handlers[type_key<Event>()].push_back(
            [handler = std::move(handler)](const void* event) mutable { handler(*static_cast<const Event*>(event)); });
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
            run(found->second[i], &event);
    }

private:
    // Not in publish(): one guarded step for every type of event, not one per type.
    void run(const std::function<void(const void*)>& handler, const void* event)
    {
        guarded(m_log, [&] { handler(event); });
    }

    DebugLog& m_log;
    std::map<TypeKey, std::vector<std::function<void(const void*)>>> m_handlers;
};

}
