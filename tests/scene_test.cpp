// The scene: loading and its errors, look-up by name and kind, change tracking, and the order of the component steps.
#include "flow/text_control.hpp"
#include "game/game.hpp"
#include "game/page_contract.hpp"
#include "platform/component.hpp"
#include "platform/debug_log.hpp"
#include "platform/failure.hpp"
#include "platform/frame_loop.hpp"
#include "platform/random.hpp"
#include "platform/scene.hpp"
#include "support/memory_storage.hpp"
#include "support/test_game.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::Element;
using platform::ElementKind;

// A scene on its own services, for the engine's contracts without the game.
struct Fixture {
    platform::DebugLog log;
    wordmole::testing::MemoryStorage storage;
    platform::RandomSource random{1};

    std::unique_ptr<platform::Scene> load(std::string_view json)
    {
        return std::make_unique<platform::Scene>(json, log, storage, random);
    }
};

const char* const small_scene = R"({"objects": [
    {"name": "root", "kind": "panel", "children": [
        {"name": "label", "kind": "text", "text": "a"},
        {"name": "field", "kind": "input", "children": [{"kind": "text"}]},
        {"name": "go", "kind": "button", "command": "run"}
    ]},
    {"name": "other", "kind": "object"}
]})";

// What take_changes() reports, by element name ("" for anonymous ones).
std::vector<std::pair<std::string, unsigned>> changes(platform::Scene& scene)
{
    std::vector<std::pair<std::string, unsigned>> result;
    for (const auto& [element, mask] : scene.take_changes())
        result.emplace_back(element->name(), mask);
    return result;
}

}

TEST(SceneLoading, RefusesATextThatIsNotAScene)
{
    struct Case {
        const char* json;
        std::string failure;  // how the message starts
    };
    const Case cases[] = {
        {"not JSON", "invalid scene file: "},
        {"{}", "invalid scene file: "},
        {R"({"objects": [{"name": "x"}]})", "invalid scene file: "},
        {R"({"objects": [{"name": "x", "kind": "slider"}]})", "unknown element kind \"slider\""},
        {R"({"objects": [{"kind": "text", "position": [1, 2]}]})", "invalid scene file: "},
        {R"({"objects": [{"kind": "text", "text": 5}]})", "invalid scene file: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        Fixture fixture;
        try {
            fixture.load(c.json);
            ADD_FAILURE() << "the scene loaded";
        } catch (const platform::Failure& failure) {
            const std::string what = failure.what();
            EXPECT_EQ(what.substr(0, c.failure.size()), c.failure) << what;
        }
    }
}

TEST(SceneLoading, BuildsTheTreeInPreOrderWithNothingToReport)
{
    Fixture fixture;
    auto scene = fixture.load(small_scene);
    std::vector<std::string> names;
    for (const Element* element : scene->elements())
        names.push_back(element->name());
    EXPECT_EQ(names, (std::vector<std::string>{"root", "label", "field", "", "go", "other"}));
    for (std::size_t id = 0; id < scene->elements().size(); ++id)
        EXPECT_EQ(scene->elements()[id]->id(), static_cast<int>(id));
    EXPECT_EQ(scene->find("label")->text(), "a");
    EXPECT_EQ(scene->find("go")->command(), "run");
    // What the file set is the starting state, not a change.
    EXPECT_EQ(changes(*scene), (std::vector<std::pair<std::string, unsigned>>{}));
}

namespace wordmole {
// tests/data/varied_scene.json, as a table and as text.
const platform::SceneTable& varied_scene_table();
std::string_view varied_scene_text();
}

// The tree built from a table against the one built from the file it was made from, field by field.
void expect_same_trees(const platform::Scene& got_scene, const platform::Scene& want_scene)
{
    ASSERT_EQ(got_scene.elements().size(), want_scene.elements().size());
    const auto id_of = [](const Element* element) { return element ? element->id() : -1; };
    for (std::size_t id = 0; id < want_scene.elements().size(); ++id) {
        const Element& want = *want_scene.elements()[id];
        const Element& got = *got_scene.elements()[id];
        SCOPED_TRACE("element " + std::to_string(id) + " \"" + want.name() + "\"");
        EXPECT_EQ(got.name(), want.name());
        EXPECT_EQ(got.kind(), want.kind());
        EXPECT_EQ(got.active(), want.active());
        EXPECT_EQ(id_of(got.parent()), id_of(want.parent()));
        EXPECT_EQ(got.child_count(), want.child_count());
        EXPECT_EQ(got.position(), want.position());
        EXPECT_EQ(got.color(), want.color());
        EXPECT_EQ(got.text(), want.text());
        EXPECT_EQ(got.command(), want.command());
        EXPECT_EQ(got.options(), want.options());
        EXPECT_EQ(got.style(), want.style());
        EXPECT_EQ(got.placeholder(), want.placeholder());
        EXPECT_EQ(got.numeric(), want.numeric());
        EXPECT_EQ(got.multiline(), want.multiline());
    }
}

// The game starts from the table made at build time; the tests and tools read
// the file. Both must give the same tree, field by field: for the game's scene,
// and for a small one whose every field differs from its default somewhere.
TEST(SceneTable, BuildsTheSameTreeAsTheSceneFile)
{
    Fixture fixture;
    auto from_file = fixture.load(wordmole::scene_text());
    platform::Scene from_table(wordmole::scene_table(), fixture.log, fixture.storage, fixture.random);
    expect_same_trees(from_table, *from_file);
    EXPECT_EQ(changes(from_table), (std::vector<std::pair<std::string, unsigned>>{}));

    auto varied_file = fixture.load(wordmole::varied_scene_text());
    platform::Scene varied_table(wordmole::varied_scene_table(), fixture.log, fixture.storage, fixture.random);
    expect_same_trees(varied_table, *varied_file);
    EXPECT_EQ(varied_table.find("title")->text(),
              "標題 \"quoted\" back\\slash\nline\x01"
              "end");
    EXPECT_EQ(varied_table.find("hidden")->color(), (platform::Color{1, 0, 0, -0.5f}));
}

TEST(SceneFind, ChecksTheKindOfANamedElement)
{
    Fixture fixture;
    auto scene = fixture.load(small_scene);
    EXPECT_EQ(scene->find("label", ElementKind::Text), scene->find("label"));
    EXPECT_EQ(scene->find("missing", ElementKind::Text), nullptr);
    try {
        scene->find("label", ElementKind::Dropdown);
        ADD_FAILURE() << "a text label was found as a dropdown";
    } catch (const platform::Failure& failure) {
        EXPECT_STREQ(failure.what(), "\"label\" is a text in the scene, not a dropdown");
    }
}

TEST(SceneChanges, ReportEachChangedElementOnceInTheOrderItFirstChanged)
{
    Fixture fixture;
    auto scene = fixture.load(small_scene);
    Element& label = *scene->find("label");
    Element& field = *scene->find("field");
    Element& root = *scene->find("root");

    label.set_text("b");
    root.set_active(false);
    label.set_color({1, 0, 0, 1});
    field.set_text("7");  // the field and its label, which shows the text
    root.set_position({0, -10, 0});
    label.set_text("b");                     // the same text again: no change
    scene->find("other")->set_active(true);  // already on: no change

    using platform::ChangeActive, platform::ChangeColor, platform::ChangePosition, platform::ChangeText;
    EXPECT_EQ(changes(*scene),
              (std::vector<std::pair<std::string, unsigned>>{
                  {"label", ChangeText | ChangeColor},
                  {"root", ChangeActive | ChangePosition},
                  {"", ChangeText},
                  {"field", ChangeText},
              }));
    EXPECT_EQ(changes(*scene), (std::vector<std::pair<std::string, unsigned>>{}));

    // A change back after a report is a change again.
    root.set_active(true);
    EXPECT_EQ(changes(*scene), (std::vector<std::pair<std::string, unsigned>>{{"root", ChangeActive}}));
}

TEST(GameWiring, StopsAtStartUpWhenAHandleNamesAnElementOfAnotherKind)
{
    auto scene = nlohmann::ordered_json::parse(wordmole::scene_text());
    std::function<bool(nlohmann::ordered_json&)> retype = [&](nlohmann::ordered_json& node) {
        if (node.value("name", "") == "Text_title") {
            node["kind"] = "dropdown";
            return true;
        }
        for (auto& child : node["children"]) {
            if (retype(child))
                return true;
        }
        return false;
    };
    for (auto& root : scene["objects"]) {
        if (retype(root))
            break;
    }
    Fixture fixture;
    try {
        wordmole::Game game(fixture.log, fixture.storage, fixture.random, scene.dump());
        ADD_FAILURE() << "the game was wired";
    } catch (const platform::Failure& failure) {
        EXPECT_STREQ(failure.what(), "\"Text_title\" is a dropdown in the scene, not a text");
    }
}

namespace {

// Records every step it runs, with the name of the object it lives on.
class Probe final : public platform::Component {
public:
    Probe(std::vector<std::string>& steps, std::string tag) : m_steps(steps), m_tag(std::move(tag)) {}
    void awake() override { m_steps.push_back("wake " + m_tag); }
    void start() override { m_steps.push_back("start " + m_tag); }
    void update() override { m_steps.push_back("frame " + m_tag); }

private:
    std::vector<std::string>& m_steps;
    std::string m_tag;
};

}

TEST(FrameLoop, WakesAllThenStartsAllThenRunsFramesInScenePreOrder)
{
    Fixture fixture;
    auto scene = fixture.load(small_scene);
    std::vector<std::string> steps;
    // Added out of scene order: the scene's order decides, then the order of adding.
    scene->find("other")->add_component<Probe>(steps, "other");
    scene->find("go")->add_component<Probe>(steps, "go 1");
    scene->find("go")->add_component<Probe>(steps, "go 2");
    platform::FrameLoop loop(*scene);

    loop.start();
    loop.frame();
    loop.frame();
    EXPECT_EQ(steps,
              (std::vector<std::string>{
                  "wake go 1",
                  "wake go 2",
                  "wake other",
                  "start go 1",
                  "start go 2",
                  "start other",
                  "frame go 1",
                  "frame go 2",
                  "frame other",
                  "frame go 1",
                  "frame go 2",
                  "frame other",
              }));
}

TEST(FrameLoop, LetsPlayersPressOnlyButtonsAndTypeOnlyIntoFields)
{
    Fixture fixture;
    auto scene = fixture.load(small_scene);
    platform::FrameLoop loop(*scene);
    int runs = 0;
    loop.bind("run", [&](Element&) { ++runs; });
    Element& go = *scene->find("go");

    using Pressed = platform::FrameLoop::Pressed;
    EXPECT_EQ(loop.press(*scene->find("label")), Pressed::NotAButton);
    EXPECT_EQ(loop.press(go), Pressed::Ran);
    scene->find("root")->set_active(false);
    EXPECT_EQ(loop.press(go), Pressed::Hidden);
    EXPECT_EQ(runs, 1);

    EXPECT_THROW(loop.type(*scene->find("label"), "x"), platform::Failure);
    EXPECT_THROW(loop.choose(*scene->find("field"), "x"), platform::Failure);
    EXPECT_THROW(loop.enter(go, "x"), platform::Failure);
    loop.enter(*scene->find("field"), "5");
    EXPECT_EQ(scene->find("field")->text(), "5");
}

// The page finds what it handles by the names the game exports: each must be in the scene.
TEST(Scene, EveryElementThePageHandlesIsInTheScene)
{
    auto t = wordmole::testing::TestGame::fresh();
    for (const std::string& name : wordmole::page_element_names()) {
        SCOPED_TRACE(name);
        EXPECT_NE(t->game().scene().find(name), nullptr);
    }
    // The direct words' fields are read by their caption's words, the aside in brackets left out.
    const std::string caption = t->game().scene().find("Text_customWords")->text();
    EXPECT_EQ(caption.substr(0, caption.find("（")), wordmole::direct_words_name);
    EXPECT_TRUE(caption.ends_with("）")) << caption;
    // The editor's rows keep their place as well as their name.
    EXPECT_EQ(t->game().scene().find("Rows"), &t->element("Object_customing").child(1).child(0));
}

TEST(Scene, EveryButtonsCommandIsBound)
{
    // A command named in the scene and bound by no part is a button that does nothing.
    auto t = wordmole::testing::TestGame::fresh();
    const platform::SceneTable& table = wordmole::scene_table();
    for (const platform::SceneNode& node : table.nodes) {
        const std::string command(table.string(node.command));
        if (command.empty())
            continue;
        SCOPED_TRACE(std::string(table.string(node.name)) + " runs " + command);
        EXPECT_TRUE(t->game().loop().has_command(command));
    }
}

// A switch is its scene nodes: the contract names each button styled as one with its "on" label.
TEST(PageContract, NamesEverySwitchOfTheSceneWithItsOnLabel)
{
    Fixture fixture;
    auto scene = fixture.load(R"({"objects": [{"name": "root", "kind": "panel", "children": [
        {"name": "plain", "kind": "button", "style": "switchboard", "children": [
            {"name": "plainOn", "kind": "text", "style": "switch-state on"}]},
        {"name": "first", "kind": "button", "style": "secondary switch", "children": [
            {"kind": "text", "text": "caption", "style": "caption"},
            {"name": "firstOff", "kind": "text", "style": "switch-state off"},
            {"name": "firstOn", "kind": "text", "style": "switch-state on", "on": false}]},
        {"name": "second", "kind": "button", "style": "switch", "children": [
            {"name": "secondOn", "kind": "text", "style": "on switch-state"}]}
    ]}]})");
    EXPECT_EQ(wordmole::page_switches(*scene),
              (std::vector<std::pair<std::string, std::string>>{{"first", "firstOn"}, {"second", "secondOn"}}));

    // The game's own switches, told to the page as they were when the list was written by hand.
    const auto contract = nlohmann::json::parse(wordmole::page_contract_json());
    const auto& switches = contract.at("elements").at("switches");
    EXPECT_EQ(switches.at("Button_blankGuessRule"), "Text_blankGuessRuleOn");
    EXPECT_EQ(switches.at("Button_timerMute"), "Text_timerSoundOn");
}

TEST(PageContract, RefusesASwitchWithoutExactlyOneNamedOnLabel)
{
    const char* const labels[] = {
        R"({"name": "off", "kind": "text", "style": "switch-state off"})",
        R"({"name": "on", "kind": "text", "style": "switch-state on"}, {"name": "on2", "kind": "text", "style": "switch-state on"})",
        R"({"kind": "text", "style": "switch-state on"})",
    };
    for (const char* children : labels) {
        SCOPED_TRACE(children);
        Fixture fixture;
        auto scene = fixture.load(
            std::string(R"({"objects": [{"name": "toggle", "kind": "button", "style": "switch", "children": [)")
            + children + "]}]}");
        try {
            wordmole::page_switches(*scene);
            ADD_FAILURE() << "the switch was taken";
        } catch (const platform::Failure& failure) {
            EXPECT_EQ(std::string(failure.what()),
                      "the switch \"toggle\" needs one named label styled \"switch-state on\"");
        }
    }
}
