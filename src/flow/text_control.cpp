// The screen layouts: each promotion switches every element of the table once.
#include "flow/text_control.hpp"

#include "flow/main.hpp"
#include "platform/scene.hpp"

namespace wordmole {

namespace {

using enum platform::ElementKind;

// One row per element, in declared order: its scene object name (which is
// also the handle's name), the handle, the kind the scene must give it, and
// whether it is on in each screen's layout (ready, distribute, discuss,
// introduction, custom, customing). Laid out by hand, one aligned row each.
// clang-format off
const TextControl::Handle table[] = {
    {"Object_ready",            &TextControl::Object_ready,            Panel,      {1, 0, 0, 0, 0, 0}},
    {"Text_title",              &TextControl::Text_title,              Text,       {1, 0, 0, 0, 0, 0}},
    {"Text_people",             &TextControl::Text_people,             Text,       {1, 0, 0, 0, 0, 0}},
    {"Text_spy",                &TextControl::Text_spy,                Text,       {1, 0, 0, 0, 0, 0}},
    {"Text_whiteboard",         &TextControl::Text_whiteboard,         Text,       {1, 0, 0, 0, 0, 0}},
    {"Dropdown_puzzle",         &TextControl::Dropdown_puzzle,         Dropdown,   {1, 0, 0, 0, 0, 0}},
    {"InputField_people",       &TextControl::InputField_people,       InputField, {1, 0, 0, 0, 0, 0}},
    {"InputField_spy",          &TextControl::InputField_spy,          InputField, {1, 0, 0, 0, 0, 0}},
    {"InputField_whiteboard",   &TextControl::InputField_whiteboard,   InputField, {1, 0, 0, 0, 0, 0}},
    {"InputField_customPeople", &TextControl::InputField_customPeople, InputField, {1, 0, 0, 0, 0, 0}},
    {"InputField_customSpy",    &TextControl::InputField_customSpy,    InputField, {1, 0, 0, 0, 0, 0}},
    {"Button_introduction",     &TextControl::Button_introduction,     Button,     {1, 0, 0, 0, 0, 0}},
    {"Button_option",           &TextControl::Button_option,           Button,     {1, 0, 0, 0, 0, 0}},
    {"Button_start",            &TextControl::Button_start,            Button,     {1, 0, 0, 0, 0, 0}},
    {"Object_distribute",       &TextControl::Object_distribute,       Panel,      {0, 1, 0, 0, 0, 0}},
    {"Text_playerNumber",       &TextControl::Text_playerNumber,       Text,       {0, 1, 0, 0, 0, 0}},
    {"Text_remind",             &TextControl::Text_remind,             Text,       {0, 1, 0, 0, 0, 0}},
    {"Text_cipher",             &TextControl::Text_cipher,             Text,       {0, 0, 0, 0, 0, 0}},
    {"Button_showHide",         &TextControl::Button_showHide,         Button,     {0, 1, 0, 0, 0, 0}},
    {"Object_discuss",          &TextControl::Object_discuss,          Panel,      {0, 0, 1, 0, 0, 0}},
    {"Text_discuss",            &TextControl::Text_discuss,            Text,       {0, 0, 1, 0, 0, 0}},
    {"Text_survival",           &TextControl::Text_survival,           Text,       {0, 0, 1, 0, 0, 0}},
    {"InputField_discuss",      &TextControl::InputField_discuss,      InputField, {0, 0, 1, 0, 0, 0}},
    {"Button_confirm",          &TextControl::Button_confirm,          Button,     {0, 0, 1, 0, 0, 0}},
    {"Text_identity",           &TextControl::Text_identity,           Text,       {0, 0, 0, 0, 0, 0}},
    {"Button_answer",           &TextControl::Button_answer,           Button,     {0, 0, 1, 0, 0, 0}},
    {"Text_answer",             &TextControl::Text_answer,             Text,       {0, 0, 0, 0, 0, 0}},
    {"Button_end",              &TextControl::Button_end,              Button,     {0, 0, 1, 0, 0, 0}},
    {"Object_introduction",     &TextControl::Object_introduction,     Panel,      {0, 0, 0, 1, 0, 0}},
    {"Object_custom",           &TextControl::Object_custom,           Panel,      {0, 0, 0, 0, 1, 0}},
    {"Button_custom1",          &TextControl::Button_custom1,          Button,     {0, 0, 0, 0, 1, 0}},
    {"Button_custom2",          &TextControl::Button_custom2,          Button,     {0, 0, 0, 0, 1, 0}},
    {"Button_custom3",          &TextControl::Button_custom3,          Button,     {0, 0, 0, 0, 1, 0}},
    {"Button_custom4",          &TextControl::Button_custom4,          Button,     {0, 0, 0, 0, 1, 0}},
    {"Button_toReady",          &TextControl::Button_toReady,          Button,     {0, 0, 0, 0, 1, 0}},
    {"Object_customing",        &TextControl::Object_customing,        Panel,      {0, 0, 0, 0, 0, 1}},
    {"Text_customingPart",      &TextControl::Text_customingPart,      Text,       {0, 0, 0, 0, 0, 1}},
    {"Button_toCustom",         &TextControl::Button_toCustom,         Button,     {0, 0, 0, 0, 0, 1}},
};
// clang-format on

}

// The span views the constant table without copying it, so it stays valid for the whole run.
// Game::wire walks it to fill each handle by name and kind, which has to happen before update
// first applies a layout through those same fields.
std::span<const TextControl::Handle> TextControl::handles()
{
    return table;
}

// Needs "CenterControl" in the scene with a Main on it; Game::wire sets up both before the
// components are started.
void TextControl::start()
{
    CenterControl = scene().find("CenterControl");
    // Copies the string, so a later change to Main's word does not show up here by itself. A word
    // such as the initial " " matches no screen, and update then leaves the elements alone.
    control = CenterControl->get_component<Main>().control;
}

// Acts only on a word ending in "_OK" and rewrites it to end in "_0", so a layout runs once per
// promotion. With "discuss_OK" the screen is Discuss (2), the word becomes "discuss_0", and column
// 2 of the table is applied; the next frame finds no "_OK" and returns. Elements that other code
// switches afterwards therefore keep their state until the next layout.
void TextControl::update()
{
    // The match compares the whole length, so "customing_OK" is not taken for Custom although it
    // begins with "custom".
    const std::optional<Screen> screen = screen_of(control, shown_suffix);
    // Both a plain word still waiting for promotion and a word already latched end here.
    if (!screen)
        return;
    // Latch first: a missing element stops the layout, and it must not be retried every frame.
    control = latched_form(*screen);
    // Each row is set, off as well as on, so the layout does not depend on which screen came
    // before. The columns must follow the order of Screen, since its value is the index. Rows with
    // six zeros, such as Text_cipher, are hidden by each layout and appear only when something
    // else switches them on. If a row fails, the rows above it stay switched and those below keep
    // their old state.
    for (const Handle& handle : table)
        (this->*handle.field)->set_active(handle.on[*screen]);
}

}
