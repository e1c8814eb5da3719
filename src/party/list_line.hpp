// Players get, under the list chooser, what the chosen list holds and how many of its pairs are still to come.
#pragma once

#include "platform/component.hpp"
#include "platform/element.hpp"

#include <optional>
#include <string>
#include <vector>

namespace wordmole {

struct WordList;

class ListLine final : public platform::Component {
public:
    void start() override;   // finds its label; a scene without it shows nothing
    void update() override;  // a new choice in the dropdown is told at once

    // The line for `list` when its stored entries are `stored` (nothing: the save could not be read).
    static std::string line(const WordList& list, const std::optional<std::vector<std::string>>& stored);
    // The introduction's paragraph on the lists: what each built-in one holds, since its caption does not say.
    static std::string introduction();

private:
    void show();

    platform::Element* m_label = nullptr;
    platform::Element* m_dropdown = nullptr;
    std::string m_caption;  // the choice the line was last written for
};

}
