// The screen layouts: each promotion switches all 38 elements once.
#include "flow/text_control.hpp"

#include "flow/main.hpp"
#include "platform/scene.hpp"

namespace wordmole {

namespace {

using Handle = platform::Ref TextControl::*;

enum Screen { Ready, Distribute, Discuss, Introduction, Custom, Customing, ScreenCount };

struct Row {
    Handle handle;
    bool on[ScreenCount];
};

// The visibility table, one row per element in declared order.
const Row layout[] = {
    {&TextControl::Object_ready,            {1, 0, 0, 0, 0, 0}},
    {&TextControl::Text_title,              {1, 0, 0, 0, 0, 0}},
    {&TextControl::Text_people,             {1, 0, 0, 0, 0, 0}},
    {&TextControl::Text_spy,                {1, 0, 0, 0, 0, 0}},
    {&TextControl::Text_whiteboard,         {1, 0, 0, 0, 0, 0}},
    {&TextControl::Dropdown_puzzle,         {1, 0, 0, 0, 0, 0}},
    {&TextControl::InputField_people,       {1, 0, 0, 0, 0, 0}},
    {&TextControl::InputField_spy,          {1, 0, 0, 0, 0, 0}},
    {&TextControl::InputField_whiteboard,   {1, 0, 0, 0, 0, 0}},
    {&TextControl::InputField_customPeople, {1, 0, 0, 0, 0, 0}},
    {&TextControl::InputField_customSpy,    {1, 0, 0, 0, 0, 0}},
    {&TextControl::Button_introduction,     {1, 0, 0, 0, 0, 0}},
    {&TextControl::Button_option,           {1, 0, 0, 0, 0, 0}},
    {&TextControl::Button_start,            {1, 0, 0, 0, 0, 0}},
    {&TextControl::Object_distribute,       {0, 1, 0, 0, 0, 0}},
    {&TextControl::Text_playerNumber,       {0, 1, 0, 0, 0, 0}},
    {&TextControl::Text_remind,             {0, 1, 0, 0, 0, 0}},
    {&TextControl::Text_cipher,             {0, 0, 0, 0, 0, 0}},
    {&TextControl::Button_showHide,         {0, 1, 0, 0, 0, 0}},
    {&TextControl::Object_discuss,          {0, 0, 1, 0, 0, 0}},
    {&TextControl::Text_discuss,            {0, 0, 1, 0, 0, 0}},
    {&TextControl::Text_survival,           {0, 0, 1, 0, 0, 0}},
    {&TextControl::InputField_discuss,      {0, 0, 1, 0, 0, 0}},
    {&TextControl::Button_confirm,          {0, 0, 1, 0, 0, 0}},
    {&TextControl::Text_identity,           {0, 0, 0, 0, 0, 0}},
    {&TextControl::Button_answer,           {0, 0, 1, 0, 0, 0}},
    {&TextControl::Text_answer,             {0, 0, 0, 0, 0, 0}},
    {&TextControl::Button_end,              {0, 0, 1, 0, 0, 0}},
    {&TextControl::Object_introduction,     {0, 0, 0, 1, 0, 0}},
    {&TextControl::Object_custom,           {0, 0, 0, 0, 1, 0}},
    {&TextControl::Button_custom1,          {0, 0, 0, 0, 1, 0}},
    {&TextControl::Button_custom2,          {0, 0, 0, 0, 1, 0}},
    {&TextControl::Button_custom3,          {0, 0, 0, 0, 1, 0}},
    {&TextControl::Button_custom4,          {0, 0, 0, 0, 1, 0}},
    {&TextControl::Button_toReady,          {0, 0, 0, 0, 1, 0}},
    {&TextControl::Object_customing,        {0, 0, 0, 0, 0, 1}},
    {&TextControl::Text_customingPart,      {0, 0, 0, 0, 0, 1}},
    {&TextControl::Button_toCustom,         {0, 0, 0, 0, 0, 1}},
};
static_assert(std::size(layout) == 38);

}

const std::array<TextControl::Handle, 38>& TextControl::handles()
{
    static const std::array<Handle, 38> table = {{
        {"Object_ready", &TextControl::Object_ready},
        {"Text_title", &TextControl::Text_title},
        {"Text_people", &TextControl::Text_people},
        {"Text_spy", &TextControl::Text_spy},
        {"Text_whiteboard", &TextControl::Text_whiteboard},
        {"Dropdown_puzzle", &TextControl::Dropdown_puzzle},
        {"InputField_people", &TextControl::InputField_people},
        {"InputField_spy", &TextControl::InputField_spy},
        {"InputField_whiteboard", &TextControl::InputField_whiteboard},
        {"InputField_customPeople", &TextControl::InputField_customPeople},
        {"InputField_customSpy", &TextControl::InputField_customSpy},
        {"Button_introduction", &TextControl::Button_introduction},
        {"Button_option", &TextControl::Button_option},
        {"Button_start", &TextControl::Button_start},
        {"Object_distribute", &TextControl::Object_distribute},
        {"Text_playerNumber", &TextControl::Text_playerNumber},
        {"Text_remind", &TextControl::Text_remind},
        {"Text_cipher", &TextControl::Text_cipher},
        {"Button_showHide", &TextControl::Button_showHide},
        {"Object_discuss", &TextControl::Object_discuss},
        {"Text_discuss", &TextControl::Text_discuss},
        {"Text_survival", &TextControl::Text_survival},
        {"InputField_discuss", &TextControl::InputField_discuss},
        {"Button_confirm", &TextControl::Button_confirm},
        {"Text_identity", &TextControl::Text_identity},
        {"Button_answer", &TextControl::Button_answer},
        {"Text_answer", &TextControl::Text_answer},
        {"Button_end", &TextControl::Button_end},
        {"Object_introduction", &TextControl::Object_introduction},
        {"Object_custom", &TextControl::Object_custom},
        {"Button_custom1", &TextControl::Button_custom1},
        {"Button_custom2", &TextControl::Button_custom2},
        {"Button_custom3", &TextControl::Button_custom3},
        {"Button_custom4", &TextControl::Button_custom4},
        {"Button_toReady", &TextControl::Button_toReady},
        {"Object_customing", &TextControl::Object_customing},
        {"Text_customingPart", &TextControl::Text_customingPart},
        {"Button_toCustom", &TextControl::Button_toCustom},
    }};
    return table;
}

void TextControl::start()
{
    CenterControl = scene().find("CenterControl");
    control = CenterControl->get_component<Main>().control;
}

void TextControl::update()
{
    static const char* const ok_forms[ScreenCount] = {"ready_OK", "distribute_OK", "discuss_OK", "introduction_OK", "custom_OK", "customing_OK"};
    static const char* const latched[ScreenCount] = {"ready_0", "distribute_0", "discuss_0", "introduction_0", "custom_0", "customing_0"};
    for (int screen = 0; screen < ScreenCount; ++screen) {
        if (control != ok_forms[screen])
            continue;
        // Latch first: a missing element stops the layout, and it must not be retried every frame.
        control = latched[screen];
        for (const Row& row : layout)
            (this->*row.handle)->set_active(row.on[screen]);
    }
}

}
