// The handles of the scene elements the screens are made of, and the screen layouts.
#pragma once

#include "flow/screens.hpp"
#include "platform/component.hpp"
#include "platform/element.hpp"

#include <array>
#include <span>
#include <string>

namespace wordmole {

class TextControl final : public platform::Component {
public:
    std::string control;  // copy of the state word; latched ("_0") once its layout is applied

    platform::Ref Object_ready;
    platform::Ref Text_title;
    platform::Ref Text_people;
    platform::Ref Text_spy;
    platform::Ref Text_whiteboard;
    platform::Ref Dropdown_puzzle;
    platform::Ref InputField_people;
    platform::Ref InputField_spy;
    platform::Ref InputField_whiteboard;
    platform::Ref InputField_customPeople;
    platform::Ref InputField_customSpy;
    platform::Ref Button_introduction;
    platform::Ref Button_option;
    platform::Ref Button_start;
    platform::Ref Object_distribute;
    platform::Ref Text_playerNumber;
    platform::Ref Text_remind;
    platform::Ref Text_cipher;
    platform::Ref Button_showHide;
    platform::Ref Object_discuss;
    platform::Ref Text_discuss;
    platform::Ref Text_survival;
    platform::Ref InputField_discuss;
    platform::Ref Button_confirm;
    platform::Ref Text_identity;
    platform::Ref Button_answer;
    platform::Ref Text_answer;
    platform::Ref Button_end;
    platform::Ref Object_introduction;
    platform::Ref Object_custom;
    platform::Ref Button_custom1;
    platform::Ref Button_custom2;
    platform::Ref Button_custom3;
    platform::Ref Button_custom4;
    platform::Ref Button_toReady;
    platform::Ref Object_customing;
    platform::Ref Text_customingPart;
    platform::Ref Button_toCustom;

    struct Handle {
        const char* name;  // the scene object name, which is also the field's name
        platform::Ref TextControl::*field;
        platform::ElementKind kind;        // what the scene's element must be
        std::array<bool, ScreenCount> on;  // whether each screen's layout switches it on
    };
    // Every handle in declared order: the one table of the screens' elements.
    static std::span<const Handle> handles();

    void start() override;   // look-up of "CenterControl"
    void update() override;  // the layout step

private:
    platform::Ref CenterControl;
};

}
