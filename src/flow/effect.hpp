// The blink of the current screen's prompt, counted in frames.
#pragma once

#include "platform/component.hpp"
#include "platform/element.hpp"
#include "platform/geometry.hpp"

#include <string>

namespace wordmole {

class Effect final : public platform::Component {
public:
    platform::Ref CenterControl;
    std::string control;                      // copy of the state word, kept in its OK form
    int int_time = 0;                         // frame of the blink cycle; one counter for the three screens
    platform::Color color_transparent_delta;  // alpha step per frame of the fades
    platform::Color color_original;           // opaque white: the prompt's end colour
    platform::Color color_original_button;    // the start label's colour before the first frame
    int int_lastChild = 0;                    // children of Button_start
    platform::Ref Text_Button_start;          // child int_lastChild - 1 of Button_start
    platform::Ref Text_Button_confirm;        // child int_lastChild - 1 of Button_confirm

    void start() override;
    void update() override;
};

}
