// The page's contract with the game, written as the game knows it.
#include "game/page_contract.hpp"

#include "game/game.hpp"
#include "party/player_names.hpp"
#include "party/tap_filter.hpp"
#include "platform/debug_log.hpp"
#include "platform/element.hpp"
#include "platform/failure.hpp"
#include "platform/json.hpp"
#include "platform/memory_storage.hpp"
#include "platform/random.hpp"
#include "platform/scene.hpp"
#include "round/temporality.hpp"

namespace wordmole {

namespace {

using platform::Json;

// Whether `word` is one of the element's style words.
bool styled(const platform::Element& element, std::string_view word)
{
    std::string_view rest = element.style();
    while (!rest.empty()) {
        const std::size_t space = rest.find(' ');
        if (rest.substr(0, space) == word)
            return true;
        rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    }
    return false;
}

// The game's own scene's switches, read from the table it starts from.
Json switches()
{
    platform::DebugLog log;
    platform::MemoryStorage storage;
    platform::RandomSource random(0);
    const platform::Scene scene(scene_table(), log, storage, random);
    Json found = Json::object();
    for (const auto& [button, label] : page_switches(scene))
        found[button] = label;
    return found;
}

Json elements()
{
    return {
        // The screens during which the phone stays awake.
        {"roundScreens", {"Object_distribute", "Object_discuss"}},
        // Enter moves from field to field, or taps a button; each field's key says which.
        {"enterMoves", {{"InputField_people", "InputField_spy"}, {"InputField_spy", "InputField_whiteboard"}}},
        {"enterTaps",
         {{"InputField_whiteboard", "Button_start"},
          {"InputField_discuss", "Button_confirm"},
          {"InputField_blankGuess", "Button_guessWord"}}},
        {"enterHints",
         {{"InputField_people", "next"},
          {"InputField_spy", "next"},
          {"InputField_whiteboard", "go"},
          {"InputField_discuss", "send"},
          {"InputField_blankGuess", "send"}}},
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
          {"Dropdown_puzzle", "Text_puzzle"},
          {"Dropdown_timer", "Text_timerCaption"},
          {"InputField_blankGuess", "Text_blankGuessAsk"}}},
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
          {"Button_whiteboardMore", "白板加一"},
          {"Button_showHide", "點這裡，顯示我的暗號"},
          {"Button_lookShowHide", "點這裡，顯示我的暗號"}}},
        // The deal's button, with the word it shows: while the word is up the button is read by its second
        // name and the word is its description, so the holder hears it and nobody hears it before him. The
        // second look at one's word is read the same.
        {"reveals", {{"Button_showHide", "Text_cipher"}, {"Button_lookShowHide", "Text_lookWord"}}},
        {"revealedNames",
         {{"Button_showHide", "點這裡，關閉我的暗號"}, {"Button_lookShowHide", "點這裡，關閉我的暗號"}}},
        // Buttons that are switches, each on exactly while the label named here shows; read by what they
        // show, caption and state, as the visible text must stand in a name. The scene marks them by style.
        {"switches", switches()},
        {"introduction", "Introduction_viewport"},
        // Labels read out when they change or come up; the discussion heading only when it changes.
        {"announced",
         {"Text_identity", "Text_discuss", "Text_firstSpeaker", "Text_startReason", "Text_voteReason",
          "Text_answerArmed", "Text_saveReport", "Text_roundNotice", "Text_resetArmed", "Text_saveChanged",
          "Text_endArmed", "Text_redealArmed", "Text_timerSpeaker", "Text_timerDone", "Text_blankGuessAsk",
          "Text_blankGuessResult", "Text_countTotal", "Text_update", "Text_otherTab"}},
        {"announcedOnChangeOnly", "Text_discuss"},
        // Shown over every screen while another tab holds the table: nothing beneath it takes a tap or the focus.
        {"tableNotice", "Object_otherTab"},
        // Panels that ask for an answer at once: when one comes up, the page scrolls it into view
        // and puts its field in focus.
        {"focusOnShow", {{"Group_blankGuess", "InputField_blankGuess"}}},
        // The custom lists' buttons, each edged in its list's colour (a colour of the page's palette).
        {"accents",
         {{"Button_custom1", "civilian"},
          {"Button_custom2", "spy"},
          {"Button_custom3", "blank"},
          {"Button_custom4", "violet"}}},
        // The look the page takes while each of the theme switch's labels shows (style.css's data-theme).
        {"themes", {{"Text_themeAuto", "auto"}, {"Text_themeDark", "dark"}, {"Text_themeLight", "light"}}},
    };
}

// The game night's elements: each name field is read by its seat, the names' button says
// whether its panel is open, and the deal's turn and the armed 重新計分 are read out.
Json night_elements()
{
    Json names = Json::object();
    for (int seat = 1; seat <= named_seats; ++seat)
        names["InputField_name" + std::to_string(seat)] = std::to_string(seat) + "號玩家的名字";
    return {
        {"fieldNames", std::move(names)},
        {"expands", {{"Button_names", "Group_nameFields"}}},
        {"announcedToo", {"Text_seatName", "Text_resetScoresArmed", "Text_identityName"}},
    };
}

Json all_elements()
{
    Json all = elements();
    const Json night = night_elements();
    for (const auto& [job, value] : night.members())
        all[job] = value;
    return all;
}

// The names the page gives what has no name of its own, {n} a row's number and
// {text} the field's placeholder or the button's caption.
Json spoken_names()
{
    return {
        // The direct words' fields, read with the caption above them (its aside left out).
        {"directWord", direct_words_name + std::string("：{text}")},
        // The editor's rows: each field and button says which pair it is for.
        {"rowField", "第{n}對，{text}"},
        {"rowButton", "{text}第{n}對"},
    };
}

}

std::vector<std::pair<std::string, std::string>> page_switches(const platform::Scene& scene)
{
    std::vector<std::pair<std::string, std::string>> found;
    for (const platform::Element* button : scene.elements()) {
        if (button->kind() != platform::ElementKind::Button || !styled(*button, "switch"))
            continue;
        const platform::Element* on = nullptr;
        int labels = 0;
        for (int k = 0; k < button->child_count(); ++k) {
            const platform::Element& label = button->child(k);
            if (styled(label, "switch-state") && styled(label, "on")) {
                on = &label;
                ++labels;
            }
        }
        if (labels != 1 || on->name().empty())
            throw platform::Failure("the switch \"" + button->name()
                                    + "\" needs one named label styled \"switch-state on\"");
        found.emplace_back(button->name(), on->name());
    }
    return found;
}

const std::string& page_contract_json()
{
    static const std::string text = [] {
        Json tap = Json::object();
        for (const auto& [name, outcome] : tap_outcomes)
            tap[name] = static_cast<int>(outcome);
        const Json changes = {{"active", static_cast<int>(platform::ChangeActive)},
                              {"text", static_cast<int>(platform::ChangeText)},
                              {"color", static_cast<int>(platform::ChangeColor)},
                              {"position", static_cast<int>(platform::ChangePosition)}};
        // What wordmole_back answers when back is not the game's: the page lets the browser go back.
        const Json back = {{"leaves", back_leaves}};
        // What the page plays when wordmole_cues reports a bit: a vibration pattern in
        // ms, or a tone of `hz` for `ms`; the page leaves out what the player's settings forbid.
        const Json cues = {{"touch", {{"bit", cue_touch}, {"vibrate", {15}}}},
                           {"alarm", {{"bit", cue_alarm}, {"vibrate", {200, 100, 200}}}},
                           {"tone", {{"bit", cue_tone}, {"hz", 880}, {"ms", 350}}}};
        // The game's own text colours, each drawn as the palette's colour of that name, which
        // style.css gives a shade for each theme; any other colour in a text is drawn as it is.
        const Json run_colours = {{role_colours[role_civilian], "civilian"},
                                  {role_colours[role_spy], "spy"},
                                  {role_colours[role_blank], "blank"},
                                  {"#BD12EEFF", "egg"}};  // the built-in lists' hidden pairs
        return Json{{"tap", tap},   {"changes", changes},      {"elements", all_elements()}, {"back", back},
                    {"cues", cues}, {"names", spoken_names()}, {"runColours", run_colours}}
            .dump();
    }();
    return text;
}

std::vector<std::string> page_element_names()
{
    std::vector<std::string> names;
    const Json all = all_elements();
    for (const auto& [job, value] : all.members()) {
        if (job == "enterHints" || job == "spokenNames" || job == "fieldNames" || job == "revealedNames"
            || job == "accents" || job == "themes") {
            for (const auto& [field, hint] : value.members())
                names.push_back(field);
            continue;
        }
        if (value.is_string()) {
            names.push_back(value.get<std::string>());
            continue;
        }
        if (value.is_object()) {
            for (const auto& [key, item] : value.members()) {
                names.push_back(key);
                names.push_back(item.get<std::string>());
            }
            continue;
        }
        for (const Json& item : value)
            names.push_back(item.get<std::string>());
    }
    return names;
}

}
