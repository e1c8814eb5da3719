// Players get the round told back once it is won: who went out at each vote, with the role he
// had, and both words.
#pragma once

#include "platform/component.hpp"
#include "platform/element.hpp"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace wordmole {

class RoundRecap final : public platform::Component {
public:
    void start() override;

    // The seats voted out in the round in progress, in vote order, each with the role it had.
    const std::vector<std::pair<int, int>>& outs() const { return m_outs; }

    // The recap: "第1位出局：3號 小明（平民）" per vote, each in the colour of the role, then both words.
    // `label` gives the seat's text.
    static std::string text(const std::vector<std::pair<int, int>>& outs, const std::function<std::string(int)>& label,
                            const std::string& people_word, const std::string& spy_word);

private:
    void draw();

    platform::Element* m_label = nullptr;
    std::vector<std::pair<int, int>> m_outs;
};

}
