// The light touch at a reveal and a hide: one per word shown or hidden, none for the hide step of nobody.
#include "party/reveal_touch.hpp"
#include "round/temporality.hpp"
#include "support/round_fixture.hpp"
#include "support/test_game.hpp"

#include <gtest/gtest.h>

TEST(RevealTouch, OneTouchPerWordShownOrHidden)
{
    constexpr int C = wordmole::role_civilian;
    constexpr int S = wordmole::role_spy;
    auto t = wordmole::testing::game_with_deal({C, C, S});
    const auto touches = [&] { return t->game().part<wordmole::RevealTouch>().touches(); };
    // The first deal's counter starts on the hide step of nobody: no word, no touch.
    ASSERT_TRUE(t->press("Button_showHide"));
    EXPECT_EQ(touches(), 0);
    ASSERT_TRUE(t->press("Button_showHide"));
    EXPECT_EQ(touches(), 1);
    ASSERT_TRUE(t->press("Button_showHide"));
    EXPECT_EQ(touches(), 2);
}
