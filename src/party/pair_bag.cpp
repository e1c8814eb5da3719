// Players get every pair of a custom list once before any comes again: the list is dealt from a shuffled bag
// kept in Bag.json, one per list, refilled once empty or once the list's words have changed (an edit, a
// deleted pair, another tab's 儲存), and never with the pair just dealt on top.
#include "party/pair_bag.hpp"

#include "game/events.hpp"
#include "platform/events.hpp"
#include "platform/json.hpp"
#include "platform/random.hpp"
#include "platform/storage.hpp"
#include "platform/text_hash.hpp"
#include "save/word_lists.hpp"

#include <algorithm>
#include <utility>

namespace wordmole {

namespace {

using platform::Json;

std::string fingerprint(const std::vector<std::string>& entries)
{
    platform::TextHash hash;
    for (const std::string& entry : entries)
        hash.mix(entry);
    return hash.hex();
}

// Each pair at most once, every one a pair of the list.
bool sound_bag(const std::vector<int>& bag, int pairs)
{
    for (auto pair = bag.begin(); pair != bag.end(); ++pair) {
        if (*pair < 0 || *pair >= pairs || std::find(bag.begin(), pair, *pair) != pair)
            return false;
    }
    return true;
}

}

int PairBag::draw(const std::vector<std::string>& entries, std::vector<int>& bag, const std::vector<std::string>& last,
                  platform::Random& generator)
{
    const int pairs = static_cast<int>((entries.size() + 1) / 2);
    const auto same_as_last = [&](int pair) {
        const std::size_t first = 2 * static_cast<std::size_t>(pair);
        return last.size() == 2 && first + 1 < entries.size() && entries[first] == last[0]
            && entries[first + 1] == last[1];
    };
    if (bag.empty()) {
        for (int pair = 0; pair < pairs; ++pair)
            bag.push_back(pair);
        for (int i = pairs - 1; i > 0; --i)
            std::swap(bag[i], bag[generator.range(0, i + 1)]);
        // Across a refill too, no pair twice in a row: the one just dealt goes anywhere but on top.
        if (pairs > 1 && same_as_last(bag.back())) {
            std::vector<int> others;
            for (int i = 0; i + 1 < pairs; ++i) {
                if (!same_as_last(bag[i]))
                    others.push_back(i);
            }
            if (!others.empty())
                std::swap(bag.back(), bag[others[generator.range(0, static_cast<int>(others.size()))]]);
        }
    }
    const int pair = bag.back();
    bag.pop_back();
    return pair;
}

void PairBag::start()
{
    events().subscribe<CustomPairDrawing>([this](const CustomPairDrawing& drawing) {
        // An odd list's last word has a place in the bag too: dealing it stops the start, as a draw of it does.
        const int pairs = static_cast<int>((drawing.entries.size() + 1) / 2);
        if (pairs == 0)
            return;
        const std::string key(drawing.list.key);
        const std::string list = fingerprint(drawing.entries);
        // A file that cannot be read starts every bag afresh.
        Json kept = Json::object();
        std::vector<int> bag;
        std::vector<std::string> last;
        try {
            if (auto read = m_file.read(storage()); read && read->is_object()) {
                kept = std::move(*read);
                if (const Json* held = kept.find(key)) {
                    last = held->at("last").get<std::vector<std::string>>();
                    // The same words as when the bag was filled, or the bag starts again.
                    if (held->at("list").get<std::string>() == list)
                        bag = held->at("left").get<std::vector<int>>();
                }
            }
        } catch (const Json::exception&) {
            kept = Json::object();
            bag.clear();
            last.clear();
        }
        if (!sound_bag(bag, pairs))
            bag.clear();
        const int pair = draw(drawing.entries, bag, last, drawing.generator);
        drawing.pair = pair;
        const std::size_t first = 2 * static_cast<std::size_t>(pair);
        if (first + 1 < drawing.entries.size())
            last = {drawing.entries[first], drawing.entries[first + 1]};
        Json& held = kept[key];
        held = Json::object();
        held["list"] = list;
        held["left"] = bag;
        held["last"] = last;
        m_file.write(storage(), kept);
    });
}

}
