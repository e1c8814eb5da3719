// Players get a list saved in another tab read again before this tab writes over it, and are told so.
#include "party/list_reread.hpp"

#include "game/events.hpp"
#include "party/editor_rows.hpp"
#include "party/save_health.hpp"
#include "party/table_events.hpp"
#include "party/tap_filter.hpp"
#include "platform/events.hpp"
#include "platform/scene.hpp"
#include "round/temporality.hpp"

namespace wordmole {

// Compares the open list in storage with m_base, the copy this tab last read or wrote, when the
// save button is tapped. If they differ, reread() refreshes the untouched rows, shows the notice
// and has the tap held. It also moves m_base forward, so the next tap passes unless storage has
// changed again.
void ListReread::start()
{
    m_notice = scene().find("Text_saveChanged");
    platform::Element* save = scene().find("Button_save");
    if (!m_notice || !save)
        return;

    auto& bus = events();
    bus.subscribe<EditorOpened>([this](const auto&) {
        m_base = stored();
        m_loaded = editor_texts(scene());
        hide_notice();
    });
    bus.subscribe<EditorSaved>([this](const EditorSaved& saved) {
        // This tab's own writes, whole or halfway, are no change underneath it.
        m_base = stored();
        // After a failed save m_loaded stays as it was, so rows with unsaved words still count as
        // edited.
        if (saved.ok)
            m_loaded = editor_texts(scene());
        hide_notice();
    });
    bus.subscribe<ScreenEntered>([this](const auto&) { hide_notice(); });

    bus.subscribe<TapArriving>([this, save](const TapArriving& tap) {
        if (&tap.button == save && reread())
            tap.held = TapOutcome::Asked;
    });
}

std::optional<std::vector<std::string>> ListReread::stored() const
{
    return party::stored_list(storage(), object().get_component<Temporality>().customPart);
}

bool ListReread::reread()
{
    if (!m_base)
        return false;
    const auto now = stored();
    // An unreadable list is treated like an unchanged one: nothing on screen is replaced and the
    // tap is not held here.
    if (!now || *now == *m_base)
        return false;
    platform::Element* container = find_editor_rows(scene());
    const auto rows = editor_texts(scene());
    for (std::size_t r = 0; container && r < rows.size() && r < m_loaded.size(); ++r) {
        if (2 * r + 1 >= now->size())
            break;
        // A row still equal to its loaded texts was not edited and takes the stored pair. If (a,
        // b) was loaded, (a, c) typed and (a, d) stored, the row keeps (a, c).
        if (rows[r] == m_loaded[r]) {
            platform::Element& row = container->child(static_cast<int>(r));
            row.child(0).set_text(now->at(2 * r));
            row.child(1).set_text(now->at(2 * r + 1));
        }
        // Edited rows move their baseline too, so (a, c) is now measured against (a, d) and still
        // counts as an edit.
        m_loaded[r] = {now->at(2 * r), now->at(2 * r + 1)};
    }
    m_base = now;
    m_notice->set_active(true);
    events().publish(EditorReread{m_loaded});
    return true;
}

void ListReread::hide_notice()
{
    m_notice->set_active(false);
}

}
