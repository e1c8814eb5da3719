// Rounds with a known deal for the distribution and verdict tests, without searching seeds.
#pragma once

#include "flow/main.hpp"
#include "round/temporality.hpp"
#include "support/test_game.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace wordmole::testing {

inline constexpr const char* known_people_word = "蘋果";
inline constexpr const char* known_spy_word = "香蕉";

// Starts a round on `t` whose counts match `deal` (typed words, so no save
// file is involved), then replaces the random deal by `deal`. The
// distribution screen is current afterwards.
inline void start_known_round(TestGame& t, const std::vector<int>& deal)
{
    const auto count = [&](int code) { return std::to_string(std::count(deal.begin(), deal.end(), code)); };
    t.type("InputField_people", count(role_civilian));
    t.type("InputField_spy", count(role_spy));
    t.type("InputField_whiteboard", count(role_blank));
    t.type("InputField_customPeople", known_people_word);
    t.type("InputField_customSpy", known_spy_word);
    t.press("Button_start");
    if (t.game().main().control != "distribute")
        ADD_FAILURE() << "the counts of the deal do not make a round";
    t.game().round().order = deal;
    t.settle();
}

// A fresh game on the set-up screen with a known round started.
inline std::unique_ptr<TestGame> game_with_deal(const std::vector<int>& deal)
{
    auto t = TestGame::fresh();
    t->settle();
    start_known_round(*t, deal);
    t->log();
    return t;
}

// The same, moved on to the discussion screen without the taps of the distribution.
inline std::unique_ptr<TestGame> discussion_with_deal(const std::vector<int>& deal)
{
    auto t = game_with_deal(deal);
    t->game().main().control = "discuss";
    t->settle();
    return t;
}

}
