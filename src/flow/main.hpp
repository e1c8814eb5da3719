// The state word and its promotion, and the save file's operations.
#pragma once

#include "flow/screens.hpp"
#include "platform/component.hpp"
#include "save/data.hpp"

#include <string>
#include <vector>

namespace wordmole {

// One editor row to store: entries `order` and `order` + 1 of a custom list.
struct StoredPair {
    int order = 0;
    std::string people;
    std::string spy;
};

class Main final : public platform::Component {
public:
    std::string control = " ";  // state word, master copy: a plain word (request) or an OK form (current screen)

    // Frames a plain word waits before it is promoted to the current screen.
    static constexpr int promotion_steps = 2;

    void awake() override;
    void update() override;  // the promotion

    // Asks for `screen`: the plain word, promoted after promotion_steps frames.
    void request(Screen screen) { control = screen_word(screen); }

    // The save record as Data.json holds it now; throws Failure when the file
    // is missing or unreadable.
    Data ReadData();
    // Consumes entry `order` of the stored built-in list whose key is `puzzle` ("default_1" and on).
    void SaveData(const std::string& puzzle, int order);
    // What SaveData(puzzle, order) twice leaves (the pair at `order` consumed,
    // the list refilled if it ran empty) and the same two log lines, in one
    // durable write, so that no crash can leave one word of the pair behind.
    void consume_pair(const std::string& puzzle, int order);
    // Stores a pair at entries `order` and `order` + 1 of the custom list whose key is `puzzle` ("custom1" and on).
    void SaveData(const std::string& puzzle, int order, const std::string& people, const std::string& spy);
    // What SaveData(puzzle, order, people, spy) for each pair in turn leaves in the file and the log, in
    // one read and one write: the file and its lines once per pair stored, up to a pair that fails.
    void store_pairs(const std::string& puzzle, const std::vector<StoredPair>& pairs);
    // Stores the title setting.
    void SaveData(const std::string& language);

    // The promotion's frame counter, for the driver and tests.
    int current_delate() const { return delate; }

private:
    void convert(const std::string& newcontrol);

    int delate = 0;  // per-frame steps a plain word has been pending; one counter for all words
};

}
