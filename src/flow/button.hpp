// Every command the scene's buttons run. The navigation commands live in
// flow/, the round commands in round/, the editor and title commands in custom/.
#pragma once

#include "platform/component.hpp"
#include "platform/element.hpp"

#include <string>
#include <string_view>

namespace wordmole {

class Main;
class TextControl;
class Temporality;

class Button final : public platform::Component {
public:
    std::string control;  // copy of the state word, which the screen flow keeps; no command reads it

    void start() override;  // look-up of "CenterControl"

    // Screen flow.
    void goToReady();
    void goToCustom();
    void goToIntroduction();

    // A round: set-up, distribution, elimination.
    void Startgame();
    void showHide();
    void confirm();
    void answer();
    void end();

    // Custom lists and the title.
    void goToCustoming(platform::Element& buttonPart);
    void getCustom();
    void language();

    // What the deal shows a player of `role` (civilian, spy or blank), as Text_cipher's text.
    static std::string dealt_word(const Temporality& round, int role);

    // The distribution's tap counter, for the driver and tests.
    int current_step() const { return step; }
    // Puts the counter back where a kept round stood, when it is resumed.
    void resume_step(int value) { step = value; }

private:
    void open_editor(platform::Element& buttonPart);
    void save_rows();

    Main& main() const;
    TextControl& text_control() const;
    Temporality& round() const;

    platform::Ref CenterControl;
    int step = 1;  // tap counter of the distribution: 4p reveal, 4p+1 shown, 4p+2 hide, 4p+3 waiting for p+1
};

// The editor's rows container (child 0 of child 1 of Object_customing), by its
// scene object name; throws Failure when the scene lacks it.
inline constexpr std::string_view editor_rows_name = "Rows";
platform::Element& editor_rows(const platform::Scene& scene);

}
