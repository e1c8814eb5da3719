// Players get a delete control on each editor row that removes the pair stored there at once.
#include "party/pair_delete.hpp"

#include "flow/main.hpp"
#include "game/events.hpp"
#include "party/editor_rows.hpp"
#include "party/table_events.hpp"
#include "platform/events.hpp"
#include "platform/failure.hpp"
#include "platform/frame_loop.hpp"
#include "platform/scene.hpp"
#include "round/temporality.hpp"

#include <exception>

namespace wordmole {

namespace {

// The control is each row's child after its two fields and the half-row mark.
constexpr int control_child = 3;

}

void PairDelete::start()
{
    auto& bus = events();
    // An opening shows the stored pairs; a save stores every row with two words.
    bus.subscribe<EditorOpened>([this](const auto&) { note_stored(true); });
    bus.subscribe<EditorSaved>([this](const EditorSaved& saved) {
        if (saved.ok)
            note_stored(false);
    });
}

void PairDelete::note_stored(bool replace)
{
    const auto rows = editor_texts(scene());
    m_stored.resize(rows.size(), false);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const bool pair = !rows[r].first.empty() && !rows[r].second.empty();
        m_stored[r] = pair || (!replace && m_stored[r]);
    }
}

void PairDelete::update()
{
    platform::Element* container = find_editor_rows(scene());
    for (int r = 0; container && r < container->child_count(); ++r) {
        platform::Element& row = container->child(r);
        if (row.child_count() <= control_child)
            continue;
        const bool stored = static_cast<std::size_t>(r) < m_stored.size() && m_stored[r];
        const bool on = stored || !row.child(0).text().empty() || !row.child(1).text().empty();
        if (row.child(control_child).active() != on)
            row.child(control_child).set_active(on);
    }
}

void PairDelete::remove(platform::Element& pressed)
{
    platform::Element* container = find_editor_rows(scene());
    platform::Element* row = pressed.parent();
    int index = -1;
    for (int r = 0; container && r < container->child_count(); ++r) {
        if (&container->child(r) == row)
            index = r;
    }
    if (index < 0)
        throw platform::Failure("deletePair: the pressed element is not on an editor row");
    // The same save as 儲存 makes for a row, with two empty words: a stored pair stays two words or none.
    const auto& part = object().get_component<Temporality>().customPart;
    try {
        object().get_component<Main>().SaveData(part.value_or(""), 2 * index, "", "");
    } catch (const std::exception&) {
        events().publish(PairDeleted{index, false});
        throw;
    }
    row->child(0).set_text("");
    row->child(1).set_text("");
    if (static_cast<std::size_t>(index) < m_stored.size())
        m_stored[index] = false;
    events().publish(PairDeleted{index, true});
}

void PairDelete::bind_commands(platform::FrameLoop& loop)
{
    loop.bind("deletePair", [this](platform::Element& pressed) { remove(pressed); });
}
}
