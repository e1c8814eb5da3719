// Players get a round that a stray tap cannot end: until a verdict, 結束這局 asks for a second tap.
#pragma once

#include "party/armed_button.hpp"
#include "platform/component.hpp"

namespace wordmole {

class ArmedEnd final : public platform::Component {
public:
    void start() override;

    bool armed() const { return m_end.armed(); }

private:
    ArmedButton m_end;
};

}
