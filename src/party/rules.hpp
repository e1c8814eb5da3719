// The party features' decisions as plain functions of what the table typed and tapped, apart from any screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wordmole::party {

// Taps on the distribution button this soon after a tap that hid a word are
// taken for the same tap: a quick double tap must not show the next word.
inline constexpr std::int64_t hide_guard_ms = 600;
// A first tap on 看答案 only arms it; a second tap within this time shows the answer.
inline constexpr std::int64_t answer_arm_ms = 3000;
// The least alpha the page draws a blinking prompt with, so it never fades
// out of reading; the game's own alpha values stay as they are.
inline constexpr double pulse_floor = 0.75;
// The most players a round deals (the set-up's own bound).
inline constexpr std::int64_t max_players = 99;

// Why 開始遊戲 with these three count texts does not start a round, or nothing
// when the counts make one. The same tests in the same order as the set-up.
std::optional<std::string> start_refusal(std::string_view people, std::string_view spy, std::string_view whiteboard);

// Why a vote with this entry counts nobody, or nothing when it names a player
// from 1 to `total` (one already out is told by the identity line itself).
std::optional<std::string> vote_refusal(std::string_view entry, int total);

// Every seat with the role it was dealt, in its colour; seats voted out are marked.
// `dealt` is the deal of the round, `order` the role codes now (3 = out).
std::string seat_list(const std::vector<int>& dealt, const std::vector<int>& order);

// The first speaker's line for player number `player`.
std::string first_speaker_line(int player);

// The report after 儲存: how many rows were stored, and which half-filled rows were not.
// `rows` holds each row's two texts in order.
std::string save_report(const std::vector<std::pair<std::string, std::string>>& rows);

// The caption beside a custom list's button: how many pairs it holds.
std::string pair_count_line(const std::vector<std::string>& list);

}
