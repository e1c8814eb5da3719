// Players find the set-up as they left it after a reload: the three counts and the chosen list, in Counts.json.
#pragma once

#include "party/kept_file.hpp"
#include "platform/component.hpp"
#include "platform/element.hpp"

#include <array>
#include <string>

namespace wordmole {

inline constexpr const char* counts_file_name = "Counts.json";

class KeptCounts final : public platform::Component {
public:
    // Fills the count fields and the list chooser with what was kept; with nothing
    // kept (a new table) they stay as the scene has them.
    void start() override;
    // Keeps the fields whenever they change and each holds a count or nothing.
    void update() override;

private:
    // The three count fields, then the list chooser.
    std::array<platform::Element*, 4> m_fields{};
    std::array<std::string, 4> m_seen;  // their texts when last looked at
    KeptFile m_file{counts_file_name};
};

}
