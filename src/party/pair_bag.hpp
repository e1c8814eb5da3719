// Players get every pair of a custom list once before any comes again, dealt from a shuffled bag in Bag.json.
#pragma once

#include "party/kept_file.hpp"
#include "platform/component.hpp"

#include <string>
#include <vector>

namespace platform {
class Random;
}

namespace wordmole {

inline constexpr const char* bag_file_name = "Bag.json";

class PairBag final : public platform::Component {
public:
    void start() override;  // answers the set-up's draw from a custom list

    // The pair to deal from a list whose stored words are `entries`, given
    // `bag`, the pairs still to deal (the next one last), and `last`, the two
    // words dealt before; an empty bag is refilled with every pair shuffled,
    // the one just dealt never first. The pair dealt leaves the bag. An odd
    // list's last word counts as a pair of its own.
    static int draw(const std::vector<std::string>& entries, std::vector<int>& bag,
                    const std::vector<std::string>& last, platform::Random& generator);

private:
    KeptFile m_file{bag_file_name};
};

}
