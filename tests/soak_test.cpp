// Thousands of random sessions through the driver, checking after every command what must always hold.
//
// Sessions play rounds (random counts, lists, direct words, taps, votes),
// edit custom lists, toggle the title and wander between screens, with
// garbage typed into every field now and then, and the game is restarted on
// its own save file from time to time. After every command: the answer is
// one JSON object, the save file reads back with every built-in list holding
// whole pairs and every custom pair two words or two empty strings, and the
// round state's survivor counts match `order`.
//
// Bounded by WORDMOLE_SOAK_SECONDS (default 30) and WORDMOLE_SOAK_SESSIONS
// (default unbounded), whichever ends first; WORDMOLE_SOAK_SEED picks the run.
#include "driver.hpp"
#include "save/data_codec.hpp"
#include "support/memory_storage.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

// One data directory that outlives each game started on it.
class SharedStorage final : public platform::Storage {
public:
    explicit SharedStorage(wordmole::testing::MemoryStorage& files) : m_files(files) {}
    std::string data_path() const override { return m_files.data_path(); }
    bool exists(const std::string& path) override { return m_files.exists(path); }
    std::string read_text(const std::string& path) override { return m_files.read_text(path); }
    void write_text(const std::string& path, std::string_view text) override { m_files.write_text(path, text); }

private:
    wordmole::testing::MemoryStorage& m_files;
};

// An invariant that does not hold, with what was seen.
struct Break {
    std::string what;
};

long long setting(const char* name, long long fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::atoll(text) : fallback;
}

const char* const captions[] = {"謎組一", "謎組二", "謎組三", "謎組四", "自訂一", "自訂二", "自訂三", "自訂四"};

const char* const buttons[] = {
    "Button_language", "Button_start",    "Button_introduction", "Button_option",           "Button_showHide",
    "Button_confirm",  "Button_answer",   "Button_end",          "Button_introductionBack", "Button_custom1",
    "Button_custom2",  "Button_custom3",  "Button_custom4",      "Button_toReady",          "Button_toCustom",
    "Button_save",     "Button_undoVote",
};

const char* const commands[] = {
    "Startgame", "showHide",   "confirm",          "answer",    "end",
    "goToReady", "goToCustom", "goToIntroduction", "getCustom", "language",
};

const char* const set_up_fields[] = {
    "InputField_people",       "InputField_spy",       "InputField_whiteboard",
    "InputField_customPeople", "InputField_customSpy", "InputField_discuss",
};

class Soak {
public:
    explicit Soak(std::uint64_t seed) : m_random(seed) { restart(); }

    // What the sessions did, to show the run reached every corner.
    struct Tally {
        long long commands = 0;  // sent by the sessions, not counting the checks' queries
        long long rounds = 0;    // rounds dealt
        long long verdicts = 0;  // rounds voted to a verdict
        long long saves = 0;     // "成功存檔" lines
        long long failures = 0;  // steps and commands stopped by a failure (bad numbers, text that cannot be saved)
        long long restarts = 0;
        long long edits = 0;  // editor saves that changed a custom list in the file
    };
    const Tally& tally() const { return m_tally; }
    const std::deque<std::string>& recent() const { return m_recent; }

    void session()
    {
        const int kind = pick(0, 99);
        if (kind < 40)
            round_session();
        else if (kind < 65)
            editor_session();
        else if (kind < 75)
            title_session();
        else
            wander_session();
        drain_log();
        if (pick(0, 24) == 0)
            restart();
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool chance(int percent) { return pick(0, 99) < percent; }
    template<class T, std::size_t n>
    const T& any(const T (&items)[n])
    {
        return items[pick(0, static_cast<int>(n) - 1)];
    }

    // A new game on the same save file, as after closing the app.
    void restart()
    {
        m_driver = std::make_unique<wordmole::Driver>(std::make_unique<SharedStorage>(m_files),
                                                      platform::RandomSource(m_random()));
        note("(start)");
        ++m_tally.restarts;
        const Json log = answer_of("log");
        for (const auto& line : log.at("log")) {
            if (line.get<std::string>().starts_with("error: "))
                throw Break{"a start on the save file failed: " + line.get<std::string>()};
        }
        check();
    }

    std::string save_file() const
    {
        const std::string* file = m_files.file("memory//Data.json");
        return file ? *file : std::string();
    }

    void drain_log()
    {
        const Json log = answer_of("log");
        for (const auto& line : log.at("log")) {
            const std::string text = line.get<std::string>();
            m_tally.saves += text == "成功存檔";
            m_tally.failures += text.starts_with("error: ");
        }
    }

    void note(const std::string& line)
    {
        m_recent.push_back(line);
        if (m_recent.size() > 40)
            m_recent.pop_front();
    }

    // Runs one command and checks everything; returns its answer.
    Json answer_of(const std::string& line)
    {
        note(line);
        const std::string text = m_driver->handle(line);
        if (text.empty() || text.find('\n') != std::string::npos)
            throw Break{"not one answer line: \"" + text + "\""};
        Json answer = Json::parse(text, nullptr, false);
        if (answer.is_discarded() || !answer.is_object())
            throw Break{"the answer is not a JSON object: " + text};
        // Every line sent is well formed, so the only refusal is a tap on a
        // button that is not on screen.
        if (answer.contains("error") && answer["error"] != "hidden")
            throw Break{"the driver refused the command: " + text};
        return answer;
    }

    Json run(const std::string& line)
    {
        ++m_tally.commands;
        Json answer = answer_of(line);
        check();
        return answer;
    }

    Json state() { return answer_of("state"); }
    std::string screen() { return state().at("Main.control").get<std::string>(); }
    void frames(int count) { run("frames " + std::to_string(count)); }
    void press(const std::string& button) { run("press " + button); }

    void type(const std::string& path, const std::string& text)
    {
        // Text that is not UTF-8 cannot be a JSON string: it goes as it is
        // when the line allows, and other text goes either way.
        const bool raw = !text.empty() && text.front() != '"' && text.find('\n') == std::string::npos
            && text.find('\r') == std::string::npos;
        std::string quoted;
        try {
            quoted = Json(text).dump();
        } catch (const Json::type_error&) {
            quoted = Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
            if (raw) {
                run("type " + path + " " + text);
                return;
            }
        }
        run("type " + path + " " + (raw && chance(50) ? text : quoted));
    }

    // What a player might type into any field, from the plausible to the hostile.
    std::string garbage()
    {
        // clang-format off
        static const char* const samples[] = {
            "", " ", "0", "-1", "+3", " 3", "3 ", "3.5", "1e3", "0x10", "００３", "三",
            "2147483647", "2147483648", "-2147483648", "-2147483649", "99999999999999999999999",
            "<color=#FF6F6FFF>3</color>", "</color>", "<color=#ZZ>", "<b>粗體</b>", "<color=#5EBCF0FF>",
            "\"", "\\", "\"\\\"", "{\"version\":1}", "[[[[", "\t", "\n", "a\nb", "\x01\x02", "🦊", "白板加油",
            "\xff\xfe", "\xc0\xaf", "\xed\xa0\x80", "字\xe5",
        };
        // clang-format on
        const int kind = pick(0, 9);
        if (kind == 0)
            return std::string(static_cast<std::size_t>(pick(200, 3000)), chance(50) ? 'x' : '9');
        if (kind == 1) {
            std::string text = "字";
            for (int i = pick(1, 400); i > 0; --i)
                text += "詞<>/\\\"#"[pick(0, 7)];
            return text;
        }
        if (kind == 2)
            return std::string("a\0b", 3);
        return any(samples);
    }

    std::string word()
    {
        static const char* const words[]
            = {"玫瑰", "百合", "咖啡", "奶茶",       "貓", "狗", "<color=#BD12EEFF>彩蛋</color>",
               " ",    "a b",  "🦊", "長長的詞語", "x"};
        return chance(15) ? garbage() : std::string(any(words));
    }

    void go_to_ready()
    {
        if (chance(50) && screen() == "discuss_OK")
            press("Button_end");
        else
            run("call goToReady");
        frames(2);
    }

    void round_session()
    {
        go_to_ready();
        int people = pick(2, 30);
        int spies = pick(1, people - 1);
        int blanks = pick(0, spies);
        if (people + spies + blanks > 99)
            blanks = 0;
        type("InputField_people", chance(10) ? garbage() : std::to_string(people));
        type("InputField_spy", chance(10) ? garbage() : std::to_string(spies));
        type("InputField_whiteboard", chance(10) ? garbage() : chance(20) ? "" : std::to_string(blanks));
        run("choose Dropdown_puzzle "
            + Json(chance(90) ? std::string(any(captions)) : garbage())
                  .dump(-1, ' ', false, Json::error_handler_t::replace));
        const int direct = pick(0, 99);
        type("InputField_customPeople", direct < 35 ? word() : "");
        type("InputField_customSpy", direct < 25 || direct >= 90 ? word() : "");
        press("Button_start");
        frames(pick(1, 3));
        if (screen() != "distribute_OK")
            return;
        ++m_tally.rounds;

        const Json round = state().at("Temporality");
        const int total = round.at("int_total").get<int>();
        for (int tap = 2 * total + pick(-2, 2); tap > 0; --tap) {
            press("Button_showHide");
            if (chance(10))
                frames(pick(1, 4));
        }
        frames(2);
        if (screen() != "discuss_OK")
            return;
        for (int vote = pick(0, total + 3); vote > 0; --vote) {
            type("InputField_discuss", chance(85) ? std::to_string(pick(0, total + 1)) : garbage());
            press("Button_confirm");
            if (chance(15))
                press("Button_answer");
            // A vote taken back must leave the round as consistent as before it.
            if (chance(15))
                press("Button_undoVote");
        }
        m_tally.verdicts += state().at("Temporality").at("stopGame").get<bool>();
        if (chance(80))
            press("Button_end");
        frames(pick(0, 3));
    }

    void editor_session()
    {
        if (chance(50) && screen() == "ready_OK")
            press("Button_option");
        else
            run("call goToCustom");
        frames(2);
        if (chance(90))
            press("Button_custom" + std::to_string(pick(1, 4)));
        else
            run("call goToCustoming Button_start");
        frames(2);
        const bool full = chance(25);
        const int rows = full ? 45 : pick(0, 10);
        for (int i = 0; i < rows; ++i) {
            const int row = full ? i : pick(0, 44);
            const std::string path = "Object_customing/1/0/" + std::to_string(row) + "/";
            const int shape = full ? 0 : pick(0, 9);
            type(path + "0", shape == 8 ? "" : word());
            type(path + "1", shape == 9 ? "" : word());
        }
        const std::string before = save_file();
        if (chance(85))
            press("Button_save");
        else
            run("call getCustom");
        // The editor's save writes only custom lists: any change to the file is an edit.
        m_tally.edits += save_file() != before;
        frames(pick(0, 2));
    }

    void title_session()
    {
        go_to_ready();
        for (int i = pick(1, 3); i > 0; --i)
            press("Button_language");
    }

    void wander_session()
    {
        for (int i = pick(3, 15); i > 0; --i) {
            switch (pick(0, 5)) {
            case 0:
            case 1:
                press(any(buttons));
                break;
            case 2:
                frames(pick(0, 6));
                break;
            case 3:
                run(std::string("call ") + any(commands));
                break;
            case 4:
                if (chance(50))
                    type(any(set_up_fields), garbage());
                else
                    type("Object_customing/1/0/" + std::to_string(pick(0, 44)) + "/" + std::to_string(pick(0, 1)),
                         garbage());
                break;
            default:
                run("choose Dropdown_puzzle "
                    + Json(chance(50) ? std::string(any(captions)) : garbage())
                          .dump(-1, ' ', false, Json::error_handler_t::replace));
                break;
            }
        }
    }

    // Everything that must hold after any command.
    void check()
    {
        const Json round = state().at("Temporality");
        const auto& order = round.at("order");
        int count[4] = {0, 0, 0, 0};
        for (const auto& code : order) {
            const int value = code.get<int>();
            if (value < 0 || value > 3)
                throw Break{"a role code " + std::to_string(value) + " in order"};
            ++count[value];
        }
        const auto field = [&](const char* name) { return round.at(name).get<int>(); };
        if (static_cast<int>(order.size()) != field("int_total")
            || field("int_people") + field("int_spy") + field("int_whiteboard") != field("int_total")
            || count[0] != field("int_survival_people") || count[1] != field("int_survival_spy")
            || count[2] != field("int_survival_whiteboard")
            || count[0] + count[1] + count[2] != field("int_survival_total"))
            throw Break{"the survivor counts do not match order: " + round.dump()};

        const std::string* file = m_files.file("memory//Data.json");
        if (!file)
            throw Break{"there is no save file"};
        if (*file == m_checked_file)
            return;
        if (file->empty() || file->find('\n') != file->size() - 1)
            throw Break{"the save file is not one line ending in a line feed"};
        wordmole::Data data;
        try {
            data = wordmole::decode_data(*file);
        } catch (const std::exception& failure) {
            throw Break{std::string("the save file does not read back: ") + failure.what()};
        }
        if (data.version != 18 || !data.language || (*data.language != "Chinese" && *data.language != "English"))
            throw Break{"the save file's version or title setting is wrong"};
        for (const auto* list :
             {&data.puzzle_default_1, &data.puzzle_default_2, &data.puzzle_default_3, &data.puzzle_default_4}) {
            if (list->empty() || list->size() % 2 != 0)
                throw Break{"a built-in list holds " + std::to_string(list->size()) + " entries"};
        }
        for (const auto* list :
             {&data.puzzle_custom_1, &data.puzzle_custom_2, &data.puzzle_custom_3, &data.puzzle_custom_4}) {
            if (list->size() != 90)
                throw Break{"a custom list holds " + std::to_string(list->size()) + " entries"};
            for (std::size_t entry = 0; entry < list->size(); entry += 2) {
                if (list->at(entry).empty() != list->at(entry + 1).empty())
                    throw Break{"custom pair " + std::to_string(entry / 2) + " is half filled: \"" + list->at(entry)
                                + "\", \"" + list->at(entry + 1) + "\""};
            }
        }
        m_checked_file = *file;
    }

    std::mt19937_64 m_random;
    wordmole::testing::MemoryStorage m_files;
    std::unique_ptr<wordmole::Driver> m_driver;
    std::string m_checked_file;
    Tally m_tally;
    std::deque<std::string> m_recent;
};

}

TEST(Soak, RandomSessionsKeepEveryInvariant)
{
    const auto seconds = setting("WORDMOLE_SOAK_SECONDS", 30);
    const auto sessions = setting("WORDMOLE_SOAK_SESSIONS", -1);
    const auto seed = static_cast<std::uint64_t>(setting("WORDMOLE_SOAK_SEED", 1));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);

    long long done = 0;
    Soak::Tally tally;
    try {
        Soak soak(seed);
        try {
            for (; (sessions < 0 || done < sessions) && std::chrono::steady_clock::now() < deadline; ++done)
                soak.session();
        } catch (const Break& broken) {
            std::string recent;
            for (const auto& line : soak.recent())
                recent += "  " + line.substr(0, 200) + "\n";
            FAIL() << broken.what << "\nin session " << done << " of seed " << seed << "; the last commands:\n"
                   << recent;
        }
        tally = soak.tally();
    } catch (const Break& broken) {
        FAIL() << broken.what << " (at the first start)";
    }
    std::cout << "soak: " << done << " sessions, " << tally.commands << " commands (seed " << seed << ", " << seconds
              << " s at most), 0 invariant breaks; " << tally.rounds << " rounds dealt, " << tally.verdicts
              << " voted to a verdict, " << tally.edits << " custom-list edits saved, " << tally.saves << " saves, "
              << tally.restarts << " starts, " << tally.failures << " commands stopped by a failure" << std::endl;

    // No invariant broke; that says something only if the sessions reached
    // every corner. A start on the save file beyond the first is a restart.
    EXPECT_GT(tally.rounds, 0) << "no session dealt a round";
    EXPECT_GT(tally.verdicts, 0) << "no round was voted to a verdict";
    EXPECT_GT(tally.edits, 0) << "no editor save changed a custom list";
    EXPECT_GT(tally.restarts, 1) << "the game was never restarted on its save file";
}
