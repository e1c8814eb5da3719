// Players get, beside each custom list's button, how many pairs it holds.
#pragma once

#include "platform/component.hpp"
#include "platform/element.hpp"

#include <string>
#include <vector>

namespace wordmole {

class PairCounts final : public platform::Component {
public:
    void start() override;

    // The caption for a custom list's stored entries.
    static std::string line(const std::vector<std::string>& list);
    // The pairs a custom list's stored entries hold: entries 2k and 2k + 1 both words.
    static int pairs(const std::vector<std::string>& list);

private:
    void count();

    std::vector<platform::Element*> m_labels;  // per custom list, in the word lists' order; nullptr where missing
};

}
