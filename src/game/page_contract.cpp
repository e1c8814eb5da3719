// The page's contract with the game, written as the game knows it.
#include "game/page_contract.hpp"

#include "party/tap_filter.hpp"
#include "platform/element.hpp"

#include <nlohmann/json.hpp>

namespace wordmole {

namespace {

using Json = nlohmann::ordered_json;

Json elements()
{
    return {
        // The screens during which the phone stays awake.
        {"roundScreens", {"Object_distribute", "Object_discuss"}},
        // Enter moves from field to field, or taps a button; each field's key says which.
        {"enterMoves", {{"InputField_people", "InputField_spy"}, {"InputField_spy", "InputField_whiteboard"}}},
        {"enterTaps", {{"InputField_whiteboard", "Button_start"}, {"InputField_discuss", "Button_confirm"}}},
        {"enterHints",
         {{"InputField_people", "next"},
          {"InputField_spy", "next"},
          {"InputField_whiteboard", "go"},
          {"InputField_discuss", "send"}}},
        // Headings focus lands on when a screen comes up; the set-up screen's is the page title.
        {"setUpScreen", "Object_ready"},
        {"title", "Text_title"},
        {"headings",
         {{"Object_distribute", "Text_playerNumber"},
          {"Object_discuss", "Text_discuss"},
          {"Object_introduction", "Text_introductionTitle"},
          {"Object_custom", "Text_customTitle"},
          {"Object_customing", "Text_customingPart"}}},
        // Fields named by the caption beside them.
        {"labelledBy",
         {{"InputField_people", "Text_people"},
          {"InputField_spy", "Text_spy"},
          {"InputField_whiteboard", "Text_whiteboard"},
          {"Dropdown_puzzle", "Text_puzzle"}}},
        {"directWordsCaption", "Text_customWords"},
        {"directWords", {"InputField_customPeople", "InputField_customSpy"}},
        {"vote", "InputField_discuss"},
        {"rows", "Rows"},
        // Buttons whose caption is a sign, with the name they are read by.
        {"spokenNames",
         {{"Button_clearTypedWords", "清除這兩個詞"},
          {"Button_peopleLess", "平民減一"},
          {"Button_peopleMore", "平民加一"},
          {"Button_spyLess", "臥底減一"},
          {"Button_spyMore", "臥底加一"},
          {"Button_whiteboardLess", "白板減一"},
          {"Button_whiteboardMore", "白板加一"}}},
        {"introduction", "Introduction_viewport"},
        // Labels read out when they change or come up; the discussion heading only when it changes.
        {"announced",
         {"Text_identity", "Text_discuss", "Text_firstSpeaker", "Text_startReason", "Text_voteReason",
          "Text_answerArmed", "Text_saveReport", "Text_roundNotice", "Text_resetArmed", "Text_saveChanged",
          "Text_endArmed", "Text_redealArmed", "Text_countTotal"}},
        {"announcedOnChangeOnly", "Text_discuss"},
    };
}

}

const std::string& page_contract_json()
{
    static const std::string text = [] {
        Json tap = Json::object();
        for (const auto& [name, outcome] : tap_outcomes)
            tap[name] = static_cast<int>(outcome);
        const Json changes = {{"active", platform::ChangeActive},
                              {"text", platform::ChangeText},
                              {"color", platform::ChangeColor},
                              {"position", platform::ChangePosition}};
        // What wordmole_back answers when back is not the game's: the page lets the browser go back.
        const Json back = {{"leaves", back_leaves}};
        return Json{{"tap", tap}, {"changes", changes}, {"elements", elements()}, {"back", back}}.dump();
    }();
    return text;
}

std::vector<std::string> page_element_names()
{
    std::vector<std::string> names;
    const Json all = elements();
    for (const auto& [job, value] : all.items()) {
        if (job == "enterHints" || job == "spokenNames") {
            for (const auto& [field, hint] : value.items())
                names.push_back(field);
            continue;
        }
        if (value.is_string()) {
            names.push_back(value.get<std::string>());
            continue;
        }
        for (const auto& [key, item] : value.items()) {
            if (value.is_object())
                names.push_back(key);
            names.push_back(item.get<std::string>());
        }
    }
    return names;
}

}
