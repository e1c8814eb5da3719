// Players get a line that stays until they change what it is about: a shown
// message goes once one of the elements it follows changes its text.
#pragma once

#include "platform/element.hpp"

#include <string>
#include <utility>
#include <vector>

namespace wordmole {

class Message {
public:
    // Shows `text` on `label` (turning off the label shown before, if another),
    // until one of `follow` changes its text.
    void show(platform::Element& label, const std::string& text, const std::vector<platform::Element*>& follow)
    {
        hide();
        label.set_text(text);
        label.set_active(true);
        m_label = &label;
        for (platform::Element* element : follow) {
            if (element)
                m_followed.emplace_back(element, element->text());
        }
    }

    // Turns the shown label off.
    void hide()
    {
        if (m_label)
            m_label->set_active(false);
        m_label = nullptr;
        m_followed.clear();
    }

    // Once a frame: hides the message when a followed element changed.
    void follow()
    {
        for (const auto& [element, text] : m_followed) {
            if (element->text() != text) {
                hide();
                return;
            }
        }
    }

private:
    platform::Element* m_label = nullptr;
    std::vector<std::pair<platform::Element*, std::string>> m_followed;
};

}
