// The party features' texts and tests: refusal reasons, the seat list, the editor's report.
#include "party/rules.hpp"

#include "platform/failure.hpp"
#include "platform/parse_int.hpp"
#include "round/temporality.hpp"

namespace wordmole::party {

namespace {

// Pure functions that turn typed text and round data into the lines players read. The two refusal
// tests return a reason, or no value when the input is fine; the others always return text.
// Numbers go through this helper, which turns a parse failure into no value, so bad typing becomes
// a message and not an exception.
std::optional<std::int32_t> parsed(std::string_view text)
{
    try {
        return platform::parse_int32(text);
    } catch (const platform::Failure&) {
        return std::nullopt;
    }
}

// Each role's name, by role code.
const char* const role_names[] = {"平民", "臥底", "白板"};

}

// Returns the first rule broken, so the order decides which message shows. Counts of 3, 1 and an
// empty blanks field pass as 3, 1, 0; with 2 blanks they fail because 1 < 2.
std::optional<std::string> start_refusal(std::string_view people, std::string_view spy, std::string_view whiteboard)
{
    if (people.empty() || spy.empty())
        return "請填平民和臥底人數";
    // An empty blanks field counts as 0, as the set-up fills it in.
    const auto C = parsed(people);
    const auto S = parsed(spy);
    const auto B = whiteboard.empty() ? std::optional<std::int32_t>(0) : parsed(whiteboard);
    if (!C || !S || !B)
        return "人數請填半形數字的整數";
    if (*B < 0)
        return "白板人數不能是負數";
    if (*S < 1)
        return "臥底至少要 1 人";
    if (*C < 2 || *C <= *S)
        return "平民至少要 2 人，而且比臥底多";
    if (*S < *B)
        return "白板不能比臥底多";
    // Summed in 64 bits, as three large counts that each fit in 32 bits could overflow when added.
    if (static_cast<std::int64_t>(*C) + *S + *B > max_players)
        return "最多 " + std::to_string(max_players) + " 位玩家";
    return std::nullopt;
}

std::optional<std::string> vote_refusal(std::string_view entry, int total)
{
    const auto n = parsed(entry);
    if (entry.empty() || !n || *n < 1 || *n > total)
        return "請輸入 1 到 " + std::to_string(total) + " 的號碼";
    return std::nullopt;
}

// Roles come from dealt, because order holds 3 once a seat is out. Dealt 0, 1, 2 with order 0, 3,
// 2 lists 1 平民, 2 臥底（出局） and 3 白板.
std::string seat_list(const std::vector<int>& dealt, const std::vector<int>& order)
{
    std::string line;
    for (std::size_t seat = 0; seat < dealt.size(); ++seat) {
        const int role = dealt[seat];
        if (role < 0 || role > 2)
            continue;
        if (!line.empty())
            line += "  ";
        const bool out = seat < order.size() && order[seat] == 3;
        line += coloured(role, std::to_string(seat + 1) + " " + role_names[role] + (out ? "（出局）" : ""));
    }
    return line;
}

std::string first_speaker_line(int player)
{
    return "由 " + std::to_string(player) + " 號玩家先開始描述";
}

// Counts full rows and names half-filled ones from 1; empty rows are ignored. If row 1 is full, 2
// and 4 are half filled and 3 is empty, it reports 1 組 and 第 2、4 列.
std::string save_report(const std::vector<std::pair<std::string, std::string>>& rows)
{
    int saved = 0;
    std::string half;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const bool first = !rows[row].first.empty();
        const bool second = !rows[row].second.empty();
        if (first && second) {
            ++saved;
        } else if (first != second) {
            half += (half.empty() ? "" : "、") + std::to_string(row + 1);
        }
    }
    std::string report = "已儲存 " + std::to_string(saved) + " 組";
    if (!half.empty())
        report += "；第 " + half + " 列只填了一格，沒有儲存";
    return report;
}

std::string pair_count_line(const std::vector<std::string>& list)
{
    int pairs = 0;
    // Words sit in pairs, at 0 and 1, 2 and 3, and so on. Testing entry + 1 skips an odd last word
    // and also copes with an empty list, where size() - 1 would wrap around.
    for (std::size_t entry = 0; entry + 1 < list.size(); entry += 2) {
        if (!list[entry].empty() && !list[entry + 1].empty())
            ++pairs;
    }
    return std::to_string(pairs) + " 組";
}

}
