// Players get their names beside their seat numbers, kept across rounds and reloads in Names.json.
#include "party/player_names.hpp"

#include "flow/button.hpp"
#include "flow/text_control.hpp"
#include "game/events.hpp"
#include "party/seat_names.hpp"
#include "platform/events.hpp"
#include "platform/failure.hpp"
#include "platform/frame_loop.hpp"
#include "platform/json.hpp"
#include "platform/parse_int.hpp"
#include "platform/scene.hpp"
#include "platform/storage.hpp"
#include "round/temporality.hpp"

#include <algorithm>
#include <array>

namespace wordmole {

namespace {

using platform::Json;

// Raised when the layout of the file changes: an older file is read as no names.
constexpr int format = 1;

// A count field as the set-up would read it, 0 for anything that is not a count yet.
int count_of(const platform::Ref& field)
{
    // An absent or empty field is 0 without reaching the parser.
    if (!field || field->text().empty())
        return 0;
    try {
        // A negative count is raised to 0, so a typed -3 cannot pull down the sum of the three
        // fields.
        return std::max(0, platform::parse_int32(field->text()));
    } catch (const platform::Failure&) {
        // Text the parser refuses counts as 0 too, so half-typed input never throws out of the
        // frame's update.
        return 0;
    }
}

}

void PlayerNames::start()
{
    m_panel = scene().find("Group_nameFields");
    m_more = scene().find("Text_namesMore");
    m_turn = scene().find("Text_seatName");
    // Both lists get an entry per seat even where the scene lacks the element, so index k stays
    // seat k + 1; the null entries are skipped at use.
    for (int seat = 1; seat <= named_seats; ++seat) {
        m_rows.push_back(scene().find("Group_name" + std::to_string(seat)));
        m_fields.push_back(scene().find("InputField_name" + std::to_string(seat), platform::ElementKind::InputField));
    }
    // Must come before the loop below, which copies the names into the fields.
    read();
    for (std::size_t seat = 0; seat < m_fields.size(); ++seat) {
        if (m_fields[seat])
            m_fields[seat]->set_text(m_names[seat]);
        // Remembered as already seen, so follow_fields does not take this fill for typing.
        m_typed[seat] = m_names[seat];
    }
    auto& bus = events();
    // A round deals with the names as kept: each field shows what the others will see.
    bus.subscribe<ScreenEntered>([this](const ScreenEntered& entered) {
        if (entered.screen != Distribute)
            return;
        for (std::size_t seat = 0; seat < m_fields.size(); ++seat) {
            // A field may still hold raw text that clean_name changed. It is replaced here, with
            // m_typed moved along so that the replacement is not read as a new edit.
            if (m_fields[seat] && m_fields[seat]->text() != m_names[seat]) {
                m_fields[seat]->set_text(m_names[seat]);
                m_typed[seat] = m_names[seat];
            }
        }
    });
    // Follows at once after a command, so the turn line fits the new step without waiting for the
    // next frame.
    bus.subscribe<platform::CommandEnded>([this](const auto&) { update(); });
}

void PlayerNames::update()
{
    // Fields go first: follow_deal then shows a name typed in this same frame.
    follow_fields();
    follow_counts();
    follow_deal();
}

void PlayerNames::toggle()
{
    if (m_panel)
        m_panel->set_active(!m_panel->active());
}

const std::string& PlayerNames::name(int seat) const
{
    // The result is a reference, so the empty answer needs an object that outlives the call. Seats
    // outside 1 to 20, including the 0 that follow_deal passes for nobody, end here.
    static const std::string none;
    if (seat < 1 || seat > named_seats)
        return none;
    return m_names[static_cast<std::size_t>(seat - 1)];
}

std::string seat_name(const platform::Element& center, int seat)
{
    const auto* names = center.find_component<PlayerNames>();
    return names ? names->name(seat) : "";
}

std::string PlayerNames::seat_label(int seat) const
{
    return seat_with_name(seat, name(seat));
}

std::string PlayerNames::seats_line(const std::vector<int>& seats) const
{
    std::string text;
    for (std::size_t k = 0; k < seats.size(); ++k)
        text += (k ? "、" : "") + seat_label(seats[k]);
    return text;
}

std::string PlayerNames::name_label(int seat) const
{
    return name_with_seat(seat, name(seat));
}

std::vector<std::string> PlayerNames::names() const
{
    // Only blanks at the end are cut: with names at seats 1 and 3 the result has three entries,
    // the middle one empty, so a position still tells the seat.
    std::vector<std::string> named = m_names;
    while (!named.empty() && named.back().empty())
        named.pop_back();
    return named;
}

void PlayerNames::read()
{
    const auto kept = m_file.read(storage());
    if (!kept)
        return;
    try {
        if (kept->at("format").get<int>() != format)
            return;
        // Converted whole before a name is assigned: an entry that is not a string throws here and
        // leaves the names as they were.
        const auto names = kept->at("names").get<std::vector<std::string>>();
        // A shorter list leaves the later seats empty, and a longer one is cut at the seats the
        // panel has.
        for (std::size_t seat = 0; seat < names.size() && seat < m_names.size(); ++seat)
            m_names[seat] = clean_name(names[seat]);
    } catch (const Json::exception&) {
        // A damaged file is no names; the next name typed writes it again.
    }
}

void PlayerNames::follow_fields()
{
    bool changed = false;
    for (std::size_t seat = 0; seat < m_fields.size(); ++seat) {
        // Compared with the raw text last seen, not with the name: cleaning may make the two
        // differ for good, and the field is left alone while a player types.
        if (!m_fields[seat] || m_fields[seat]->text() == m_typed[seat])
            continue;
        m_typed[seat] = m_fields[seat]->text();
        std::string name = clean_name(m_typed[seat]);
        // An edit that cleans to the same name costs no write.
        if (name != m_names[seat]) {
            m_names[seat] = std::move(name);
            changed = true;
        }
    }
    if (changed)
        write();
}

void PlayerNames::follow_counts()
{
    const auto& ui = object().get_component<TextControl>();
    // Once a frame: only a count that changed is read again.
    std::array<std::string, 3> typed;
    for (std::size_t at = 0;
         const platform::Ref* field : {&ui.InputField_people, &ui.InputField_spy, &ui.InputField_whiteboard})
        typed[at++] = *field ? (*field)->text() : std::string();
    // The flag lets the first pass through: three empty fields equal the initial m_counts, and the
    // rows and the hint would otherwise never be set.
    if (m_counts_read && typed == m_counts)
        return;
    m_counts = std::move(typed);
    m_counts_read = true;
    const long total = static_cast<long>(count_of(ui.InputField_people)) + count_of(ui.InputField_spy)
        + count_of(ui.InputField_whiteboard);
    for (std::size_t seat = 0; seat < m_rows.size(); ++seat) {
        // Rows count from 0, so a total of 5 shows seats 1 to 5.
        if (m_rows[seat])
            m_rows[seat]->set_active(static_cast<long>(seat) < total);
    }
    if (!m_more)
        return;
    // From 1 to 20 the old text stays, since the line is hidden below.
    if (total == 0)
        m_more->set_text("先填好人數，就會出現每個座位的名字欄");
    else if (total > named_seats)
        m_more->set_text(std::to_string(named_seats + 1) + "號以後的玩家只顯示號碼");
    m_more->set_active(total == 0 || total > named_seats);
}

void PlayerNames::follow_deal()
{
    if (!m_turn)
        return;
    const auto& ui = object().get_component<TextControl>();
    const int step = object().get_component<Button>().current_step();
    const bool shown = ui.Text_cipher && ui.Text_cipher->active();
    // While a word shows, it is that player's (4k + 1); between words, the next one's turn (4k + 3).
    const int seat = std::max(1, (step + 1) / 4);
    const int players = static_cast<int>(object().get_component<Temporality>().order.size());
    // With 4 players, step 19 gives seat 5: nobody is left to call, so the empty name hides the
    // line.
    const std::string& named = seat <= players ? name(seat) : name(0);
    if (named.empty()) {
        m_turn->set_active(false);
        return;
    }
    m_turn->set_text(shown ? name_label(seat) : "請把手機交給 " + platform::literal_text(named));
    m_turn->set_active(true);
}

void PlayerNames::write()
{
    Json kept = Json::object();
    kept["format"] = format;
    // Blank names are written as well, because the position in the array is the seat.
    kept["names"] = m_names;
    m_file.write(storage(), kept);
}

void PlayerNames::bind_commands(platform::FrameLoop& loop)
{
    loop.bind("toggleNames", [this](platform::Element&) { toggle(); });
}
}
