// Button: the round commands — set-up, word distribution, elimination and verdicts.
#include "flow/button.hpp"

#include "flow/main.hpp"
#include "flow/text_control.hpp"
#include "platform/debug_log.hpp"
#include "platform/failure.hpp"
#include "platform/parse_int.hpp"
#include "platform/random.hpp"
#include "round/temporality.hpp"
#include "save/data.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace wordmole {

namespace {

// Most players one round deals: more would not fit the screens, and the sum of
// three 32-bit counts could overflow or ask for an array of billions.
constexpr std::int64_t max_players = 99;

// The dropdown's captions, the list each names and the key a built-in pair is
// consumed by (none for a custom list).
struct ListChoice {
    const char* caption;
    std::vector<std::string> Data::*list;
    const char* key;
};

const ListChoice list_choices[] = {
    {"謎組一", &Data::puzzle_default_1, "default_1"},
    {"謎組二", &Data::puzzle_default_2, "default_2"},
    {"謎組三", &Data::puzzle_default_3, "default_3"},
    {"謎組四", &Data::puzzle_default_4, "default_4"},
    {"自訂一", &Data::puzzle_custom_1, ""},
    {"自訂二", &Data::puzzle_custom_2, ""},
    {"自訂三", &Data::puzzle_custom_3, ""},
    {"自訂四", &Data::puzzle_custom_4, ""},
};

// The survivor line, the same layout at set-up and after every elimination.
std::string survival_line(int people, int spy, int whiteboard)
{
    return "平民：" + std::to_string(people) + "   臥底：" + std::to_string(spy) + "   白板："
        + std::to_string(whiteboard);
}

}

void Button::Startgame()
{
    auto& ui = text_control();

    // 1. The five typed texts.
    const std::string people_text = ui.InputField_people->text();
    const std::string spy_text = ui.InputField_spy->text();
    std::string whiteboard_text = ui.InputField_whiteboard->text();
    const std::string custom_people = ui.InputField_customPeople->text();
    const std::string custom_spy = ui.InputField_customSpy->text();

    // 2.
    if (people_text.empty() || spy_text.empty())
        return;

    // 3. The blanks count may be left out.
    if (whiteboard_text.empty()) {
        ui.InputField_whiteboard->set_text("0");
        whiteboard_text = "0";
    }

    // 4. Throws on anything but a 32-bit integer.
    const int C = platform::parse_int32(people_text);
    const int S = platform::parse_int32(spy_text);
    const int B = platform::parse_int32(whiteboard_text);

    // 5. The bound comes last, once every count is known to be small and
    // positive enough for a 64-bit sum.
    if (B < 0 || S < 1 || C < 2 || C <= S || S < B
        || static_cast<std::int64_t>(C) + S + B > max_players) {
        log().write("人數不合格");
        return;
    }

    // 6.
    const int N = C + S + B;
    std::vector<int> deal(N, role_civilian);

    // 7. One generator per press; spies first, then blanks, each drawn until it
    // lands on a slot still civilian.
    platform::Random generator = random().make_generator();
    for (int set = 0; set < S;) {
        int& slot = deal.at(generator.range(0, N));
        if (slot == role_civilian) {
            slot = role_spy;
            ++set;
        }
    }
    for (int set = 0; set < B;) {
        int& slot = deal.at(generator.range(0, N));
        if (slot == role_civilian) {
            slot = role_blank;
            ++set;
        }
    }

    // 8. The word pair.
    std::string people_word;
    std::string spy_word;
    if (!custom_people.empty() && !custom_spy.empty()) {
        // 8.1 Typed in directly: no file, no draw; the fields stay for the next round.
        people_word = custom_people;
        spy_word = custom_spy;
    } else {
        // 8.2
        const Data data = main().ReadData();
        const std::string caption = ui.Dropdown_puzzle->text();
        std::vector<std::string> list;
        std::string key;
        for (const ListChoice& choice : list_choices) {
            if (caption != choice.caption)
                continue;
            key = choice.key;
            // A custom list gives only its stored words; a round never changes it.
            if (key.empty()) {
                for (const std::string& entry : data.*choice.list) {
                    if (!entry.empty())
                        list.push_back(entry);
                }
            } else {
                list = data.*choice.list;
            }
            break;
        }

        // 8.3 Also catches a custom list that holds no pair yet.
        if (list.empty()) {
            list = data.puzzle_default_1;
            key = "default_1";
        }
        if (list.empty())
            throw platform::Failure("no word pair to play: built-in list 1 is empty");

        // 8.4 Round down to the start of a pair.
        int r = generator.range(0, static_cast<int>(list.size()));
        if (r % 2 == 1)
            r = r - 1;
        // An odd list's last entry has no partner: stop before the file or the round changes.
        if (static_cast<std::size_t>(r) + 1 >= list.size())
            throw platform::Failure("entry " + std::to_string(r) + " of the word list has no partner");
        const std::string first = list.at(r);
        const std::string second = list.at(r + 1);

        // 8.5 The second word has moved up to r once the first is gone.
        if (!key.empty()) {
            main().SaveData(key, r);
            main().SaveData(key, r);
        }

        // 8.6 Built-in pairs are dealt either way round; custom pairs as written.
        if (!key.empty()) {
            const int h = generator.range(0, 2);
            people_word = h == 1 ? first : second;
            spy_word = h == 1 ? second : first;
        } else {
            people_word = first;
            spy_word = second;
        }
    }

    // 9.
    auto& state = round();
    state.order = std::move(deal);
    state.cipher_people = people_word;
    state.cipher_spy = spy_word;
    state.int_people = C;
    state.int_spy = S;
    state.int_whiteboard = B;
    state.int_total = N;
    state.int_survival_people = C;
    state.int_survival_spy = S;
    state.int_survival_whiteboard = B;
    state.int_survival_total = N;

    // 10. Shown only when a player asks for the answer.
    ui.Text_answer->set_text("平民：<color=#5EBCF0FF>" + people_word + "</color>   臥底：<color=#FF6F6FFF>" + spy_word
        + "</color>");

    // 11.
    ui.Text_survival->set_text(survival_line(C, S, B));

    // 12.
    main().control = "distribute";
}

void Button::showHide()
{
    auto& ui = text_control();
    auto& state = round();
    const int N = static_cast<int>(state.order.size());

    // 1.
    step = step + 1;

    // 2. Reveal. A tap after the last player (before the discussion screen
    // hides the button) fails at .at(): only the counter has moved.
    if (step % 4 == 0) {
        const int p = step / 4;
        const int c = state.order.at(p - 1);
        if (c == role_civilian)
            ui.Text_cipher->set_text(state.cipher_people.value_or(""));
        else if (c == role_spy)
            ui.Text_cipher->set_text(state.cipher_spy.value_or(""));
        else if (c == role_blank)
            ui.Text_cipher->set_text("白板加油");
        ui.Text_cipher->set_active(true);
        ui.Text_remind->set_text("點擊關閉暗號");
        step = step + 1;
    }

    // 3. Hide. The counter's first value, 1, makes the very first tap a hide.
    if (step % 4 == 2) {
        ui.Text_cipher->set_active(false);
        ui.Text_remind->set_text("點擊顯示暗號");
        step = step + 1;
    }

    // 4. After the last player's hide the label keeps naming him.
    if (step % 4 == 3 && (step + 1) / 4 == N + 1)
        main().control = "discuss";
    else
        ui.Text_playerNumber->set_text("玩家" + std::to_string((step + 1) / 4));
}

void Button::confirm()
{
    auto& ui = text_control();
    auto& state = round();

    // 1.
    const std::string entry = ui.InputField_discuss->text();
    if (entry.empty())
        return;

    // 2. Throws on anything but a 32-bit integer; the entry keeps its text then.
    const int n = platform::parse_int32(entry);

    // 3.
    ui.InputField_discuss->set_text("");

    // 4. Not switched on here: the message shows only once a number in range has been entered.
    if (n < 1 || n > state.int_total) {
        ui.Text_identity->set_text("沒有這個人");
        return;
    }

    // 5.
    ui.Text_identity->set_active(true);

    // 6.
    int& code = state.order.at(n - 1);
    if (code == role_out) {
        ui.Text_identity->set_text("他已經掛了");
        return;
    }

    // 7.
    if (code == role_civilian) {
        ui.Text_identity->set_text("<color=#5EBCF0FF>" + std::to_string(n) + "號玩家是平民</color>");
        state.int_survival_people = state.int_survival_people - 1;
    } else if (code == role_spy) {
        ui.Text_identity->set_text("<color=#FF6F6FFF>" + std::to_string(n) + "號玩家是臥底</color>");
        state.int_survival_spy = state.int_survival_spy - 1;
    } else if (code == role_blank) {
        ui.Text_identity->set_text("<color=#F8FF81FF>" + std::to_string(n) + "號玩家是白板</color>");
        state.int_survival_whiteboard = state.int_survival_whiteboard - 1;
    }

    // 8.
    code = role_out;

    // 9.
    if (state.int_survival_total > 0)
        state.int_survival_total = state.int_survival_total - 1;

    // 10. Everybody is out: only the answer and end buttons remain.
    if (state.int_survival_total == 0) {
        ui.InputField_discuss->set_active(false);
        ui.Button_confirm->set_active(false);
    }

    // 11.
    ui.Text_survival->set_text(
        survival_line(state.int_survival_people, state.int_survival_spy, state.int_survival_whiteboard));

    // 12. Every test runs at every elimination; the latch keeps the first
    // verdict on the heading, and the earliest test wins a tie.
    if (state.int_survival_spy + state.int_survival_whiteboard == 0) {
        if (!state.stopGame)
            ui.Text_discuss->set_text("<color=#5EBCF0FF>平民勝利</color>");
        state.stopGame = true;
    }
    if (state.int_survival_spy >= state.int_survival_people - 1) {
        if (!state.stopGame)
            ui.Text_discuss->set_text("<color=#FF6F6FFF>臥底勝利</color>");
        state.stopGame = true;
    }
    if (state.int_survival_whiteboard != 0 && state.int_survival_spy != state.int_spy) {
        if (!state.stopGame)
            ui.Text_discuss->set_text("<color=#F8FF81FF>白板勝利</color>");
        state.stopGame = true;
    }
}

void Button::answer()
{
    auto& ui = text_control();
    ui.Text_answer->set_active(!ui.Text_answer->active());
}

void Button::end()
{
    auto& ui = text_control();

    // 1.
    main().control = "ready";

    // 2. The rest state before player 1, so later rounds have no first-round quirk.
    step = 3;

    // 3.
    ui.Text_playerNumber->set_text("玩家1");

    // 4.
    ui.Text_discuss->set_text("找出臥底與白板");

    // 5.
    ui.InputField_discuss->set_text("");

    // 6.
    round().stopGame = false;
}

}
