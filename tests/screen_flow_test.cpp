// The state word's promotion, the layouts it triggers and the navigation commands.
#include "flow/button.hpp"
#include "flow/effect.hpp"
#include "flow/main.hpp"
#include "flow/text_control.hpp"
#include "platform/element.hpp"
#include "support/test_game.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <functional>

using wordmole::testing::TestGame;

namespace {

// Reads the state word from the four objects in the fixed order main, text control, button,
// effect. The expected arrays below rely on that order: text control is second, the place where
// "_0" appears instead of "_OK".
std::array<std::string, 4> copies(TestGame& t)
{
    auto& g = t.game();
    return {g.main().control, g.text_control().control, g.button().control, g.effect().control};
}

// The scene with one element renamed, so its handle stays unassigned.
std::string scene_without(const std::string& name)
{
    auto scene = nlohmann::ordered_json::parse(wordmole::scene_text());
    // A std::function rather than auto, because the lambda has to call itself by name. It takes
    // the node by non-const reference so that the rename lands in the parsed scene itself.
    std::function<bool(nlohmann::ordered_json&)> rename = [&](nlohmann::ordered_json& node) {
        if (node.value("name", "") == name) {
            node["name"] = name + "_gone";
            return true;
        }
        // On a node without "children", operator[] inserts a null, and looping over null runs zero
        // times. A leaf therefore ends the descent without a separate check.
        for (auto& child : node["children"])
            if (rename(child))
                return true;
        return false;
    };
    // The true result travels up through the recursion and ends this loop too, so at most one
    // element is renamed, the first match in depth-first order.
    for (auto& root : scene["objects"])
        if (rename(root))
            break;
    return scene.dump();
}

}

// The first frame finds the bare word and raises main's counter to 1, leaving the text control's
// copy alone. The second promotes the word in all four objects and puts the counter back to 0.
TEST(Promotion, StartsOnTheSetupScreenAfterTwoSteps)
{
    auto t = TestGame::fresh();
    EXPECT_EQ(copies(*t), (std::array<std::string, 4>{"ready", "ready", "ready", "ready"}));
    t->frames(1);
    EXPECT_EQ(t->game().main().current_delate(), 1);
    EXPECT_EQ(t->game().text_control().control, "ready");
    t->frames(1);
    EXPECT_EQ(copies(*t), (std::array<std::string, 4>{"ready_OK", "ready_0", "ready_OK", "ready_OK"}));
    EXPECT_EQ(t->game().main().current_delate(), 0);
}

TEST(Promotion, EveryRequestWaitsOneFrame)
{
    // Pointers to member functions let one loop drive the three commands, each paired with the
    // bare word it must write.
    const std::pair<const char*, void (wordmole::Button::*)()> requests[] = {
        {"custom", &wordmole::Button::goToCustom},
        {"introduction", &wordmole::Button::goToIntroduction},
        {"ready", &wordmole::Button::goToReady},
    };
    for (const auto& [word, command] : requests) {
        SCOPED_TRACE(word);
        auto t = TestGame::fresh();
        t->settle();
        (t->game().button().*command)();
        // The command writes main's word at once. After one frame the button still holds
        // "ready_OK", so a request reaches the other objects only with the promotion on the second
        // frame.
        EXPECT_EQ(t->game().main().control, word);
        t->frames(1);
        EXPECT_EQ(t->game().main().control, word);
        EXPECT_EQ(t->game().button().control, "ready_OK");
        t->frames(1);
        const std::string ok = std::string(word) + "_OK";
        EXPECT_EQ(copies(*t), (std::array<std::string, 4>{ok, std::string(word) + "_0", ok, ok}));
    }
}

// The counter counts frames with a pending word, whichever word that is. "ready" brings it to 1,
// "custom" then takes its place, and one more frame is enough to promote "custom".
TEST(Promotion, ARequestReplacingAPendingOneKeepsTheCounter)
{
    auto t = TestGame::fresh();
    t->frames(1);  // "ready" found once
    t->game().button().goToCustom();
    t->frames(1);
    EXPECT_EQ(t->game().main().control, "custom_OK");
    EXPECT_EQ(t->game().text_control().control, "custom_0");
    EXPECT_TRUE(t->element("Object_custom").active());
    EXPECT_FALSE(t->element("Object_ready").active());
}

TEST(Layout, IsAppliedOncePerPromotion)
{
    auto t = TestGame::fresh();
    t->settle();
    // A round command switches one of the word labels on between layouts; it stays on.
    t->element("Text_answer").set_active(true);
    t->element("Object_custom").set_active(true);
    // Thirty frames is far more than the two a promotion takes, so a layout applied on every frame
    // would have switched both elements off again.
    t->frames(30);
    EXPECT_TRUE(t->element("Text_answer").active());
    EXPECT_TRUE(t->element("Object_custom").active());

    // Requesting the current screen again lays it out once more.
    t->game().button().goToReady();
    t->settle();
    EXPECT_FALSE(t->element("Text_answer").active());
    EXPECT_FALSE(t->element("Object_custom").active());
    EXPECT_EQ(t->game().text_control().control, "ready_0");
}

TEST(Layout, SwitchesEveryElementAsItsScreenSays)
{
    // The names in "on" are the handles the screen must show; any other name in
    // TextControl::handles() must end up off.
    struct Case {
        const char* request;
        std::vector<std::string> on;
    };
    const Case cases[] = {
        {"ready",
         {"Object_ready", "Text_title", "Text_people", "Text_spy", "Text_whiteboard", "Dropdown_puzzle",
          "InputField_people", "InputField_spy", "InputField_whiteboard", "InputField_customPeople",
          "InputField_customSpy", "Button_introduction", "Button_option", "Button_start"}},
        {"distribute", {"Object_distribute", "Text_playerNumber", "Text_remind", "Button_showHide"}},
        {"discuss",
         {"Object_discuss", "Text_discuss", "Text_survival", "InputField_discuss", "Button_confirm", "Button_answer",
          "Button_end"}},
        {"introduction", {"Object_introduction"}},
        {"custom",
         {"Object_custom", "Button_custom1", "Button_custom2", "Button_custom3", "Button_custom4", "Button_toReady"}},
        {"customing", {"Object_customing", "Text_customingPart", "Button_toCustom"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        auto t = TestGame::fresh();
        t->settle();
        // Start from the opposite of what the layout must give, so every switch shows.
        for (const auto& handle : wordmole::TextControl::handles()) {
            const bool on = std::find(c.on.begin(), c.on.end(), handle.name) != c.on.end();
            t->element(handle.name).set_active(!on);
        }
        // The word is written straight into main, as the button commands do, so every screen in
        // the table goes through the same promotion.
        t->game().main().control = c.request;
        t->settle();
        // The check walks the handles and not the expected list, so an element left on by mistake
        // is caught as well as one left off.
        for (const auto& handle : wordmole::TextControl::handles()) {
            const bool on = std::find(c.on.begin(), c.on.end(), handle.name) != c.on.end();
            EXPECT_EQ(t->element(handle.name).active(), on) << handle.name;
        }
    }
}

TEST(Layout, AMissingElementStopsTheRestOfTheLayoutOnce)
{
    auto t = TestGame::with_scene(scene_without("Text_cipher"));
    t->game().start();
    t->settle();
    // Reading the log also empties it, so the later check sees just the messages that follow.
    t->log();
    t->game().button().goToIntroduction();
    t->settle();
    // Elements before the missing one are switched, the ones after it are not.
    EXPECT_FALSE(t->element("Object_ready").active());
    EXPECT_FALSE(t->element("Text_remind").active());
    EXPECT_FALSE(t->element("Object_introduction").active());
    EXPECT_EQ(t->log(), std::vector<std::string>{"error: missing element"});
    // The layout is latched before it fails, so it is not retried.
    t->frames(5);
    EXPECT_EQ(t->log(), std::vector<std::string>{});
    // The text control's word is still promoted to "introduction_0" although the layout broke off
    // halfway.
    EXPECT_EQ(t->game().text_control().control, "introduction_0");
}

TEST(GoToIntroduction, MovesTheContentDownAtEveryCall)
{
    auto t = TestGame::fresh();
    t->settle();
    // The content is found by position, as the first child of the panel's second child, so
    // reordering the scene would make this test watch another element.
    platform::Element& content = t->element("Object_introduction").child(1).child(0);
    const platform::Vec3 start = content.position();
    // No frame runs between the calls, so the command itself moves the content. Two calls add up
    // to 4400, which is 2200 down for each.
    t->game().button().goToIntroduction();
    t->game().button().goToIntroduction();
    EXPECT_EQ(content.position(), (platform::Vec3{start.x, start.y - 4400, start.z}));
}

TEST(FrameLoop, AFailingCommandIsLoggedAndTheGameGoesOn)
{
    // An introduction panel without its content: the request is written, then the move fails.
    auto scene = nlohmann::ordered_json::parse(wordmole::scene_text());
    for (auto& root : scene["objects"])
        for (auto& screen : root["children"])
            if (screen.value("name", "") == "Object_introduction")
                screen["children"].erase(1);
    auto t = TestGame::with_scene(scene.dump());
    t->game().start();
    t->settle();
    t->log();

    // The press returns true even though its command throws: the button was found and run, and the
    // error goes to the log. Since the word was written before the move, the next frames still
    // promote it.
    EXPECT_TRUE(t->press("Button_introduction"));
    EXPECT_EQ(t->log(), std::vector<std::string>{"error: \"Object_introduction\" has no child 1"});
    t->settle();
    EXPECT_EQ(t->game().main().control, "introduction_OK");
    EXPECT_TRUE(t->element("Object_introduction").active());
    EXPECT_EQ(t->log(), std::vector<std::string>{});
}

TEST(FrameLoop, APressOnAHiddenButtonRunsNothing)
{
    auto t = TestGame::fresh();
    t->settle();
    EXPECT_FALSE(t->press("Button_toReady"));  // inside the custom-list menu, which is off
    EXPECT_EQ(t->game().main().control, "ready_OK");
    // The same kind of press on a button that is showing does run its command, which proves that
    // the refusal above came from the hidden menu.
    EXPECT_TRUE(t->press("Button_option"));
    EXPECT_EQ(t->game().main().control, "custom");
}
