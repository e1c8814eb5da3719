// Players get a custom list sent to another phone: a link and its QR code, and on the other
// phone the pairs shown with a choice of the list to put them in.
#pragma once

#include "party/armed_button.hpp"
#include "party/share_link.hpp"
#include "platform/component.hpp"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class FrameLoop;
}

namespace wordmole {

class ListShare final : public platform::Component {
public:
    void start() override;
    // Binds the commands its buttons carry, as the table gets the part.
    void bind_commands(platform::FrameLoop& loop);

    // The command "shareList": the stored pairs of the list in the editor as a link, and a QR code of it.
    void shareList();
    // The command "closeShare".
    void closeShare();

    // The page's address without its fragment; a link starts with it.
    void set_address(std::string address) { m_address = std::move(address); }
    // The page's fragment at its start: a shared list is shown with the lists to put it in, a
    // damaged one refused; any other fragment changes nothing.
    void open(std::string_view fragment);
    // The command "importList": the offered pairs become the list of the pressed 加入 button.
    void importList(platform::Element& pressed);
    // The command "closeImport".
    void closeImport();

private:
    int target_of(const platform::Element& button) const;
    int stored_pairs(int target);

    std::string m_address;
    std::string m_link;  // the link the share sheet shows; empty while none
    std::vector<party::SharedPair> m_offered;
    std::array<ArmedButton, 4> m_targets;
    std::array<platform::Element*, 4> m_buttons{};
    int m_tapped_pairs = 0;               // pairs held by the list whose 加入 is being tapped
    std::vector<std::string> m_keys;      // each target's list key ("custom1" and on)
    std::vector<std::string> m_captions;  // each target's name (自訂一 and on)
};

}
