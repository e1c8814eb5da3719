// Players get − and + beside each count field, writing the field's text as typing would, so the set-up
// still reads and checks the counts itself; and "共 N 人" under the fields.
#include "party/count_steps.hpp"

#include "flow/text_control.hpp"
#include "platform/failure.hpp"
#include "platform/frame_loop.hpp"
#include "platform/parse_int.hpp"
#include "platform/scene.hpp"
#include "round/set_up.hpp"

#include <algorithm>
#include <cstdint>

namespace wordmole {

namespace {

// The count a field holds as the set-up would read it; an empty field is 0.
std::optional<std::int64_t> count_of(std::string_view text)
{
    if (text.empty())
        return 0;
    // Text the parser refuses becomes nothing instead of an exception, so callers can tell "no
    // count" from a real 0.
    try {
        return platform::parse_int32(text);
    } catch (const platform::Failure&) {
        return std::nullopt;
    }
}

}

void CountSteps::start()
{
    const auto& ui = object().get_component<TextControl>();
    m_steppers = {{
        {"Button_peopleLess", "Button_peopleMore", min_people, ui.InputField_people.pointer()},
        {"Button_spyLess", "Button_spyMore", min_spy, ui.InputField_spy.pointer()},
        {"Button_whiteboardLess", "Button_whiteboardMore", min_whiteboard, ui.InputField_whiteboard.pointer()},
    }};
    m_total = scene().find("Text_countTotal");
    update();
}

void CountSteps::update()
{
    if (!m_total)
        return;
    std::array<std::string, 3> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // With a field missing, the total line stays as it stands, neither rewritten nor hidden.
        if (!m_steppers[i].field)
            return;
        texts[i] = m_steppers[i].field->text();
    }
    const auto line = total(texts);
    if (line)
        m_total->set_text(*line);
    m_total->set_active(line.has_value());
}

void CountSteps::step(platform::Element& pressed)
{
    for (const Stepper& stepper : m_steppers) {
        const int delta = pressed.name() == stepper.less ? -1 : pressed.name() == stepper.more ? 1 : 0;
        if (delta == 0 || !stepper.field)
            continue;
        // The other two fields leave this one the rest of the players a round takes.
        std::int64_t others = 0;
        for (const Stepper& other : m_steppers) {
            if (&other != &stepper && other.field)
                others += std::max<std::int64_t>(count_of(other.field->text()).value_or(0), 0);
        }
        if (const auto text = stepped(stepper.field->text(), delta, stepper.least, max_players - others))
            stepper.field->set_text(*text);
        update();
        return;
    }
}

std::optional<std::string> CountSteps::stepped(std::string_view text, int delta, int least, std::int64_t most)
{
    const auto count = count_of(text);
    if (!count)
        return std::nullopt;
    const std::int64_t next = std::clamp<std::int64_t>(*count + delta, least, std::max<std::int64_t>(most, least));
    // A count out of range comes into it, but − never raises one and + never lowers one.
    if (next == *count || (delta < 0 && next > *count) || (delta > 0 && next < *count))
        return std::nullopt;
    return std::to_string(next);
}

std::optional<std::string> CountSteps::total(const std::array<std::string, 3>& texts)
{
    std::int64_t sum = 0;
    for (const std::string& text : texts) {
        const auto count = count_of(text);
        // Checked field by field, or 5, -1 and 0 would pass as a total of 4.
        if (!count || *count < 0)
            return std::nullopt;
        sum += *count;
    }
    return "共 " + std::to_string(sum) + " 人";
}

void CountSteps::bind_commands(platform::FrameLoop& loop)
{
    loop.bind("stepCount", [this](platform::Element& pressed) { step(pressed); });
}
}
