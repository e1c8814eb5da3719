// Typed announcements: whoever publishes says what happened, every subscriber hears it with its facts.
#pragma once

#include "platform/debug_log.hpp"
#include "platform/type_key.hpp"

#include <memory>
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
        m_handlers.push_back({type_key<Event>(), std::make_unique<Held<Event, Handler>>(std::move(handler))});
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
    // One handler, its own type kept: a call costs one virtual hop, and each
    // subscription adds one small class rather than a std::function's.
    struct Handler {
        virtual ~Handler() = default;
        virtual void hear(const void* event) = 0;
    };
    template<class Event, class Function>
    struct Held final : Handler {
        explicit Held(Function function) : function(std::move(function)) {}
        void hear(const void* event) override { function(*static_cast<const Event*>(event)); }
        Function function;
    };
    void deliver(TypeKey type, const void* event)
    {
        // By index: a handler may subscribe further handlers.
        for (std::size_t i = 0; i < m_handlers.size(); ++i) {
            if (m_handlers[i].first != type)
                continue;
            guarded(m_log, [&] { m_handlers[i].second->hear(event); });
        }
    }

    DebugLog& m_log;
    std::vector<std::pair<TypeKey, std::unique_ptr<Handler>>> m_handlers;
};

}
