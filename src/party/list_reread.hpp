// Players get a list that another tab saved since this one read it read again
// before 儲存 writes over it: rows they left alone show what is stored, their own edits stay.
#pragma once

#include "platform/component.hpp"
#include "platform/element.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wordmole {

class ListReread final : public platform::Component {
public:
    void start() override;  // finds its elements; a scene without them reads nothing again

private:
    std::optional<std::vector<std::string>> stored() const;
    bool reread();
    void hide_notice();

    platform::Element* m_notice = nullptr;                      // Text_saveChanged
    std::optional<std::vector<std::string>> m_base;             // the open list as this tab last read or wrote it
    std::vector<std::pair<std::string, std::string>> m_loaded;  // the rows as opened, saved or read again
};

}
