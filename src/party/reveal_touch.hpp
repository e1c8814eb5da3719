// Players feel each reveal and hide of a word: a light touch the page plays where the phone can.
#pragma once

#include "platform/component.hpp"

namespace wordmole {

class RevealTouch final : public platform::Component {
public:
    void start() override;

    // How many words have been shown or hidden since the game started: the
    // page gives one light touch for each new one.
    int touches() const { return m_touches; }

private:
    int m_touches = 0;
};

}
