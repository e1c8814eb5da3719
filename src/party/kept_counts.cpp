// Players find the set-up as they left it after a reload: the three counts and the chosen list, kept as they
// change, so 開始遊戲 after a reload, an update or the back gesture deals the table's round again.
#include "party/kept_counts.hpp"

#include "flow/text_control.hpp"
#include "platform/failure.hpp"
#include "platform/json.hpp"
#include "platform/parse_int.hpp"
#include "platform/storage.hpp"
#include "save/word_lists.hpp"

#include <optional>

namespace wordmole {

namespace {

using platform::Json;

constexpr const char* keys[] = {"people", "spy", "whiteboard", "list"};

// A count field's text as kept: nothing, or the count it reads as (" 4" keeps as "4");
// no text for one that holds no count.
std::optional<std::string> kept_count(const std::string& text)
{
    if (text.empty())
        return text;
    try {
        return std::to_string(platform::parse_int32(text));
    } catch (const platform::Failure&) {
        return std::nullopt;
    }
}

bool is_list_caption(const std::string& caption)
{
    return find_word_list(&WordList::caption, caption) != nullptr;
}

}

void KeptCounts::start()
{
    const auto& ui = object().get_component<TextControl>();
    m_fields = {ui.InputField_people.pointer(), ui.InputField_spy.pointer(), ui.InputField_whiteboard.pointer(),
                ui.Dropdown_puzzle.pointer()};
    for (platform::Element* field : m_fields) {
        if (!field)
            return;
    }
    // Silent on failure, and all or nothing: a file that cannot be read leaves the set-up as a new table's.
    if (const auto kept = m_file.read(storage())) {
        try {
            std::array<std::string, 4> texts;
            bool sound = true;
            for (std::size_t i = 0; i < texts.size(); ++i) {
                texts[i] = kept->at(keys[i]).get<std::string>();
                sound = sound && (i < 3 ? kept_count(texts[i]) == texts[i] : is_list_caption(texts[i]));
            }
            for (std::size_t i = 0; sound && i < texts.size(); ++i)
                m_fields[i]->set_text(texts[i]);
        } catch (const Json::exception&) {
        }
    }
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        m_seen[i] = m_fields[i]->text();
}

void KeptCounts::update()
{
    if (!m_fields[3])
        return;
    bool changed = false;
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i]->text() != m_seen[i]) {
            m_seen[i] = m_fields[i]->text();
            changed = true;
        }
    }
    if (!changed)
        return;
    // A field half typed ("-", "3x") or a caption only the driver can choose keeps what was kept before.
    Json kept = Json::object();
    for (std::size_t i = 0; i < 3; ++i) {
        const auto count = kept_count(m_seen[i]);
        if (!count)
            return;
        kept[keys[i]] = *count;
    }
    if (!is_list_caption(m_seen[3]))
        return;
    kept[keys[3]] = m_seen[3];
    m_file.write(storage(), kept);
}

}
