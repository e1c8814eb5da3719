// The console probe writes its five fixed lines and nothing else.
#include "game/diagnostics.hpp"

#include "support/test_game.hpp"

#include <gtest/gtest.h>

TEST(ConsoleResult, WritesOneLineForTheValuesZeroToFour)
{
    auto t = wordmole::testing::TestGame::fresh();
    t->log();
    auto& probe = t->game().center_control().add_component<wordmole::Test>();
    for (int value : {-1, 0, 1, 2, 3, 4, 5, 1000})
        probe.ConsoleResult(value);
    EXPECT_EQ(t->log(), (std::vector<std::string>{"第1", "第2", "第3", "第4", "第5"}));
}
