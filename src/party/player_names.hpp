// Players get their names beside their seat numbers: a 玩家名字 panel on the set-up screen with
// one field per seat, kept in a file of its own, and the deal naming whose turn it is.
#pragma once

#include "party/kept_file.hpp"
#include "platform/component.hpp"
#include "platform/element.hpp"

#include <array>
#include <string>
#include <vector>

namespace platform {
class FrameLoop;
}

namespace wordmole {

// The names' file in the data directory (its storage key on the page).
inline constexpr const char* names_file_name = "Names.json";
// Seats the panel has a field for; later seats play by number.
inline constexpr int named_seats = 20;

class PlayerNames final : public platform::Component {
public:
    void start() override;
    // Binds the commands its buttons carry, as the table gets the part.
    void bind_commands(platform::FrameLoop& loop);
    void update() override;

    // Opens or closes the panel of fields (the command "toggleNames").
    void toggle();

    // The name of seat `seat` (from 1), "" when it has none.
    const std::string& name(int seat) const;
    // "1號 小明", or "1號" without a name.
    std::string seat_label(int seat) const;
    // Seats in one line, "3號 小明、5號".
    std::string seats_line(const std::vector<int>& seats) const;
    // "小明（1號）", or "1號" without a name.
    std::string name_label(int seat) const;
    // Every seat's name, seat 1 first, up to the last seat that has one.
    std::vector<std::string> names() const;

private:
    void read();
    void follow_fields();
    void follow_counts();
    void follow_deal();
    void write();

    std::vector<std::string> m_names = std::vector<std::string>(named_seats);
    std::vector<std::string> m_typed = std::vector<std::string>(named_seats);  // each field's text as last seen
    std::vector<platform::Element*> m_rows;
    std::vector<platform::Element*> m_fields;
    platform::Element* m_panel = nullptr;
    platform::Element* m_more = nullptr;
    platform::Element* m_turn = nullptr;
    KeptFile m_file{names_file_name};
    std::array<std::string, 3> m_counts;  // the count fields as last read
    bool m_counts_read = false;
};

// The name of seat `seat` (from 1) at the table `center`, "" when it has none or the
// table keeps no names: the parts that show seats read it, never change it.
std::string seat_name(const platform::Element& center, int seat);

}
