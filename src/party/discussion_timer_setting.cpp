// The talk timer's setting: the set-up's list of choices, the dropdown that picks one, and
// the tone at zero on or off, kept together in Timer.json.
#include "party/discussion_timer.hpp"

#include "platform/json.hpp"
#include "platform/storage.hpp"

#include <algorithm>

namespace wordmole {

namespace {
using platform::Json;
}

// The set-up's list, in the order the dropdown offers it (the scene holds the same captions).
const std::array<DiscussionTimer::Choice, 6> DiscussionTimer::choices = {{
    {"不計時", "off", 0, false},
    {"每人 30 秒", "speaker30", 30'000, true},
    {"每人 60 秒", "speaker60", 60'000, true},
    {"每人 90 秒", "speaker90", 90'000, true},
    {"每輪描述共 3 分鐘", "round180", 180'000, false},
    {"每輪描述共 5 分鐘", "round300", 300'000, false},
}};

void DiscussionTimer::update()
{
    if (!m_dropdown)
        return;
    const std::string caption = m_dropdown->text();
    if (caption == m_choice->caption)
        return;
    const auto found
        = std::find_if(choices.begin(), choices.end(), [&](const Choice& c) { return c.caption == caption; });
    // A caption that is none of the choices leaves the timer off.
    const Choice* chosen = found == choices.end() ? &choices[0] : &*found;
    if (chosen == m_choice)
        return;
    m_choice = chosen;
    write_choice();
    if (m_talking) {
        m_talking = m_choice->ms > 0;
        begin_talk(m_speaker);
    }
    draw();
}

void DiscussionTimer::mute()
{
    m_muted = !m_muted;
    write_choice();
    draw();
}

void DiscussionTimer::read_choice()
{
    // Silent on failure: a choice that cannot be read is off, as it is for a new table.
    const auto kept = m_file.read(storage());
    if (!kept)
        return;
    try {
        const std::string key = kept->at("choice").get<std::string>();
        const auto found = std::find_if(choices.begin(), choices.end(), [&](const Choice& c) { return c.key == key; });
        if (found != choices.end())
            m_choice = &*found;
        m_muted = kept->at("muted").get<bool>();
    } catch (const Json::exception&) {
    }
}

void DiscussionTimer::write_choice()
{
    Json kept = Json::object();
    kept["choice"] = m_choice->key;
    kept["muted"] = m_muted;
    m_file.write(storage(), kept);
}

}
