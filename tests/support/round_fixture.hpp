// Rounds with a known deal for the distribution and verdict tests, without searching seeds.
#pragma once

#include "flow/main.hpp"
#include "round/temporality.hpp"
#include "support/test_game.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace wordmole::testing {

// A deal's roles written short, as the tests' tables of seats spell them: {C, C, S, W}.
namespace roles {
inline constexpr int C = role_civilian;
inline constexpr int S = role_spy;
inline constexpr int W = role_blank;
inline constexpr int out = role_out;
}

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

// What the table sets on the set-up screen before a round is dealt.
struct TableChoices {
    const char* timer = nullptr;                          // the talk timer's caption; nothing: left off
    bool blank_guess = false;                             // 白板猜詞 switched on
    std::vector<std::pair<int, std::string>> names = {};  // seat and the name typed for it
};

// A fresh game with `choices` made on the set-up screen and a known round started; its log is empty.
inline std::unique_ptr<TestGame> game_with_deal(const std::vector<int>& deal, const TableChoices& choices = {})
{
    auto t = TestGame::fresh();
    t->settle();
    if (choices.timer)
        t->element("Dropdown_timer").set_text(choices.timer);
    if (choices.blank_guess) {
        EXPECT_TRUE(t->press("Button_blankGuessRule"));
    }
    if (!choices.names.empty()) {
        EXPECT_TRUE(t->press("Button_names"));
    }
    for (const auto& [seat, name] : choices.names)
        t->type("InputField_name" + std::to_string(seat), name);
    t->frames(1);
    start_known_round(*t, deal);
    t->log();
    return t;
}

// The same, moved on to the discussion screen without the taps of the distribution, opened at
// 1000 ms of the clock; the log is empty again.
inline std::unique_ptr<TestGame> discussion_with_deal(const std::vector<int>& deal, const TableChoices& choices = {})
{
    auto t = game_with_deal(deal, choices);
    t->game().clock(1000);
    t->game().main().control = "discuss";
    t->settle();
    t->log();
    return t;
}

// A vote typed into the discussion's field and confirmed.
inline void vote(TestGame& t, const std::string& entry)
{
    t.type("InputField_discuss", entry);
    ASSERT_TRUE(t.press("Button_confirm"));
}
inline void vote(TestGame& t, int seat)
{
    vote(t, std::to_string(seat));
}

}
