// Players get, beside each custom list's button, how many pairs it holds, as the menu opens.
#include "party/pair_counts.hpp"

#include "flow/main.hpp"
#include "game/events.hpp"
#include "platform/events.hpp"
#include "platform/scene.hpp"
#include "save/word_lists.hpp"

#include <exception>

namespace wordmole {

// Finds a label for each custom list at the start and fills them from one read of the save
// whenever the Custom screen opens. The counting itself is static, so other parts can count stored
// entries by the same rule.
void PairCounts::start()
{
    int number = 0;
    for (const WordList& list : word_lists) {
        if (list.custom())
            m_labels.push_back(scene().find("Text_customCount" + std::to_string(++number)));
    }
    events().subscribe<ScreenEntered>([this](const ScreenEntered& entered) {
        if (entered.screen == Custom)
            count();
    });
}

void PairCounts::count()
{
    try {
        const Data data = object().get_component<Main>().ReadData();
        std::size_t index = 0;
        for (const WordList& list : word_lists) {
            if (!list.custom())
                continue;
            // The index moves on even where the label is nullptr, which keeps later labels matched
            // to their lists.
            if (platform::Element* label = m_labels.at(index++))
                label->set_text(line(data.*list.member));
        }
    } catch (const std::exception&) {
        // Without a readable file the buttons keep their last count.
    }
}

int PairCounts::pairs(const std::vector<std::string>& list)
{
    int pairs = 0;
    // Testing entry + 1 skips a last entry without a partner and is false at once for an empty
    // list. For a, b, c, "", d the result is 1.
    for (std::size_t entry = 0; entry + 1 < list.size(); entry += 2) {
        if (!list[entry].empty() && !list[entry + 1].empty())
            ++pairs;
    }
    return pairs;
}

std::string PairCounts::line(const std::vector<std::string>& list)
{
    return std::to_string(pairs(list)) + " 對";
}

}
