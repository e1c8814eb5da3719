// The talk timer's piece of the kept round: the countdown as it stood, checked against the
// round and the choice when it comes back.
#include "party/discussion_timer.hpp"

#include "party/table_events.hpp"
#include "platform/json.hpp"
#include "round/temporality.hpp"

#include <algorithm>

namespace wordmole {

namespace {

using platform::Json;

Json optional_json(std::optional<int> value)
{
    return value ? Json(*value) : Json(nullptr);
}
std::optional<int> optional_int(const Json& value)
{
    if (value.is_null())
        return std::nullopt;
    return value.get<int>();
}

}

void DiscussionTimer::keep(const RoundKeeping& keeping) const
{
    Json timer = Json::object();
    timer["talking"] = m_talking;
    timer["speaker"] = optional_json(m_speaker);
    timer["first"] = optional_json(m_first);
    timer["leftMs"] = remaining_ms();
    timer["ranOut"] = m_ran_out;
    keeping.parts["timer"] = std::move(timer);
}

void DiscussionTimer::resume(const RoundResuming& resuming)
{
    // A kept timer as this round and this setting could have left it.
    const auto check = [this](const Json& parts, const Temporality& round) {
        const auto kept = parts.find("timer");
        if (!kept)
            return true;
        kept->at("talking").get<bool>();
        kept->at("ranOut").get<bool>();
        for (const char* key : {"speaker", "first"}) {
            const std::optional<int> seat = optional_int(kept->at(key));
            require_kept(!seat || (*seat >= 1 && static_cast<std::size_t>(*seat) <= round.order.size()), "a speaker");
        }
        const std::int64_t left = kept->at("leftMs").get<std::int64_t>();
        require_kept(left >= 0 && left <= m_choice->ms, "the time left");
        return true;
    };
    if (!resuming.piece("timer", check))
        return;
    m_resumed = resuming.discussing;
    const auto kept = resuming.parts.find("timer");
    if (!kept) {
        // Kept by a build without the timer: the discussion starts its talk afresh.
        m_resumed = false;
        return;
    }
    m_talking = kept->at("talking").get<bool>() && m_choice->ms > 0;
    m_speaker = optional_int(kept->at("speaker"));
    m_first = optional_int(kept->at("first"));
    // The page's clock starts again at a reload and nobody knows how long
    // the table waited: the countdown comes back paused where it was kept.
    m_running = false;
    m_left = std::clamp<std::int64_t>(kept->at("leftMs").get<std::int64_t>(), 0, m_choice->ms);
    m_ran_out = kept->at("ranOut").get<bool>();
    m_shown_second = -1;
    draw();
}

}
