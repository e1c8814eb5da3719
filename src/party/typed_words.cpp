// Players get told, beside the two typed words, that the last round used them, and a button that empties both.
#include "party/typed_words.hpp"

#include "flow/text_control.hpp"
#include "game/events.hpp"
#include "platform/events.hpp"
#include "platform/frame_loop.hpp"
#include "platform/scene.hpp"

namespace wordmole {

void TypedWords::start()
{
    const auto& ui = object().get_component<TextControl>();
    m_people = ui.InputField_customPeople.pointer();
    m_spy = ui.InputField_customSpy.pointer();
    m_notice = scene().find("Group_typedWords");
    if (!m_notice || !m_people || !m_spy)
        return;
    auto& bus = events();
    bus.subscribe<RoundDealt>([this](const RoundDealt& dealt) {
        // A round names no list exactly when it was dealt from the two typed words.
        if (dealt.list)
            m_last.reset();
        else
            m_last.emplace(dealt.people_word, dealt.spy_word);
    });
    bus.subscribe<ScreenEntered>([this](const ScreenEntered& entered) {
        if (entered.screen == Ready && m_last && typed() == *m_last)
            m_notice->set_active(true);
        else
            m_notice->set_active(false);
    });
}

void TypedWords::update()
{
    if (m_notice && m_notice->active() && m_last && typed() != *m_last)
        hide();
}

void TypedWords::clear()
{
    if (!m_people || !m_spy)
        return;
    m_people->set_text("");
    m_spy->set_text("");
    hide();
}

std::pair<std::string, std::string> TypedWords::typed() const
{
    return {m_people->text(), m_spy->text()};
}

void TypedWords::hide()
{
    m_last.reset();
    if (m_notice)
        m_notice->set_active(false);
}

void TypedWords::bind_commands(platform::FrameLoop& loop)
{
    loop.bind("clearTypedWords", [this](platform::Element&) { clear(); });
}
}
