// The blink of the screens' prompts: one frame-counted cycle shared by three screens.
#include "support/test_game.hpp"

#include "flow/effect.hpp"
#include "flow/main.hpp"
#include "platform/element.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace wordmole {
namespace {

using platform::Color;
using testing::TestGame;

constexpr Color start_caption_colour{0.2f, 0.4f, 0.6f, 1};
constexpr Color confirm_caption_colour{0.9f, 0.3f, 0.1f, 1};
constexpr Color remind_colour{0.5f, 0.8f, 0.3f, 1};

platform::Element& caption(TestGame& game, const char* button)
{
    platform::Element& b = game.element(button);
    return b.child(b.child_count() - 1);
}

// The real scene, with each pulsing label given a colour of its own so the end
// colours can be told apart; started, no frame run.
std::unique_ptr<TestGame> coloured_game()
{
    auto game = TestGame::with_scene(scene_text());
    caption(*game, "Button_start").set_color(start_caption_colour);
    caption(*game, "Button_confirm").set_color(confirm_caption_colour);
    game->element("Text_remind").set_color(remind_colour);
    game->game().start();
    return game;
}

// From start: the first frame only finds "ready" pending, so frame 1 + t is t of the cycle.
void run_to_cycle_frame(TestGame& game, int t)
{
    game.frames(1 + t);
    ASSERT_EQ(game.game().effect().int_time, t);
}

TEST(Effect, PulsesTheStartCaptionThroughOneCycle)
{
    auto game = coloured_game();
    game->frames(1);
    EXPECT_EQ(game->game().effect().int_time, 0);
    EXPECT_EQ(caption(*game, "Button_start").color(), start_caption_colour);

    struct Case {
        int t;
        float alpha;
        float tolerance;  // 0: equal to within a few units in the last place
    };
    // Alpha is not clamped: it goes well below 0 and the fade in undoes the fade out.
    const Case cases[] = {
        {1, 0.975f, 0},      {2, 0.95f, 0},  {40, 0, 1e-5f}, {59, -0.475f, 1e-5f}, {60, -0.475f, 1e-5f},
        {61, -0.45f, 1e-5f}, {79, 0, 1e-5f}, {119, 1, 0},    {120, 1, 0},          {179, 1, 0},
    };
    int t = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        game->frames(c.t - t);
        t = c.t;
        EXPECT_EQ(game->game().effect().int_time, c.t);
        const Color colour = caption(*game, "Button_start").color();
        if (c.tolerance == 0)
            EXPECT_FLOAT_EQ(colour.a, c.alpha);
        else
            EXPECT_NEAR(colour.a, c.alpha, c.tolerance);
        EXPECT_EQ(colour.r, start_caption_colour.r);
        EXPECT_EQ(colour.g, start_caption_colour.g);
        EXPECT_EQ(colour.b, start_caption_colour.b);
    }
    // Single-precision steps of 0.025 come back to 1 exactly, 59 down and 59 up.
    game->frames(119 - t + 180);
    EXPECT_EQ(game->game().effect().int_time, 119);
    EXPECT_EQ(caption(*game, "Button_start").color().a, 1.0f);

    game->frames(61);
    EXPECT_EQ(game->game().effect().int_time, 0);
    EXPECT_EQ(caption(*game, "Button_start").color(), start_caption_colour);
    game->frames(1);
    EXPECT_EQ(game->game().effect().int_time, 1);
    EXPECT_FLOAT_EQ(caption(*game, "Button_start").color().a, 0.975f);
}

TEST(Effect, EndsTheCycleOnTheCaptionsColourFromBeforeTheFirstFrame)
{
    auto game = coloured_game();
    // Changed after the colour was captured: the steps work on it, the end does not.
    caption(*game, "Button_start").set_color({0.9f, 0.9f, 0.9f, 0.3f});
    run_to_cycle_frame(*game, 179);
    EXPECT_NEAR(caption(*game, "Button_start").color().a, 0.3f, 1e-5f);
    EXPECT_EQ(caption(*game, "Button_start").color().r, 0.9f);
    game->frames(1);
    EXPECT_EQ(caption(*game, "Button_start").color(), start_caption_colour);
}

TEST(Effect, CounterGoesOnIntoTheDistributionAndEndsThePromptOnOpaqueWhite)
{
    auto game = coloured_game();
    run_to_cycle_frame(*game, 99);
    game->game().main().control = "distribute";
    // The request waits one frame, in which the set-up screen is still current.
    game->frames(1);
    EXPECT_EQ(game->game().effect().int_time, 100);
    const Color start_left_at = caption(*game, "Button_start").color();
    EXPECT_NEAR(start_left_at.a, 0.525f, 1e-5f);

    game->frames(1);
    EXPECT_EQ(game->game().effect().control, "distribute_OK");
    EXPECT_EQ(game->game().effect().int_time, 101);
    EXPECT_FLOAT_EQ(game->element("Text_remind").color().a, 1.025f);
    game->frames(18);
    EXPECT_EQ(game->game().effect().int_time, 119);
    EXPECT_NEAR(game->element("Text_remind").color().a, 1.475f, 1e-5f);
    game->frames(60);
    EXPECT_EQ(game->game().effect().int_time, 179);
    EXPECT_NEAR(game->element("Text_remind").color().a, 1.475f, 1e-5f);
    EXPECT_EQ(game->element("Text_remind").color().g, remind_colour.g);
    game->frames(1);
    EXPECT_EQ(game->game().effect().int_time, 0);
    EXPECT_EQ(game->element("Text_remind").color(), Color({1, 1, 1, 1}));

    EXPECT_EQ(caption(*game, "Button_start").color(), start_left_at);
    EXPECT_EQ(caption(*game, "Button_confirm").color(), confirm_caption_colour);
}

TEST(Effect, CounterStandsStillOnScreensWithoutAPrompt)
{
    const char* const requests[] = {"introduction", "custom", "customing"};
    for (const char* request : requests) {
        SCOPED_TRACE(request);
        auto game = coloured_game();
        run_to_cycle_frame(*game, 29);
        game->game().main().control = request;
        game->frames(2);
        EXPECT_EQ(game->game().effect().control, std::string(request) + "_OK");
        EXPECT_EQ(game->game().effect().int_time, 30);
        const Color start_left_at = caption(*game, "Button_start").color();

        game->frames(200);
        EXPECT_EQ(game->game().effect().int_time, 30);
        EXPECT_EQ(caption(*game, "Button_start").color(), start_left_at);
        EXPECT_EQ(caption(*game, "Button_confirm").color(), confirm_caption_colour);
        EXPECT_EQ(game->element("Text_remind").color(), remind_colour);

        // Back on the set-up screen the cycle picks up where it stood.
        game->game().main().control = "ready";
        game->frames(2);
        EXPECT_EQ(game->game().effect().int_time, 31);
        EXPECT_FLOAT_EQ(caption(*game, "Button_start").color().a, start_left_at.a - 0.025f);
    }
}

TEST(Effect, ConfirmCaptionEndsOnTheStartCaptionsColour)
{
    auto game = coloured_game();
    game->game().main().control = "discuss";
    game->frames(2);
    EXPECT_EQ(game->game().effect().int_time, 1);
    EXPECT_FLOAT_EQ(caption(*game, "Button_confirm").color().a, 0.975f);
    EXPECT_EQ(caption(*game, "Button_confirm").color().r, confirm_caption_colour.r);

    game->frames(179);
    EXPECT_EQ(game->game().effect().int_time, 0);
    EXPECT_EQ(caption(*game, "Button_confirm").color(), start_caption_colour);
    EXPECT_EQ(caption(*game, "Button_start").color(), start_caption_colour);
    EXPECT_EQ(game->element("Text_remind").color(), remind_colour);
}

}
}
