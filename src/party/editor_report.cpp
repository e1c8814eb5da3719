// Players get told what 儲存 stored and which half-filled rows it left out.
#include "party/editor_report.hpp"

#include "flow/main.hpp"
#include "game/events.hpp"
#include "party/editor_rows.hpp"
#include "party/pair_counts.hpp"
#include "party/save_health.hpp"
#include "party/table_events.hpp"
#include "platform/events.hpp"
#include "platform/scene.hpp"
#include "round/temporality.hpp"
#include "save/word_lists.hpp"

#include <exception>

namespace wordmole {

// Turns the outcome of saving, deleting and leaving in the word editor into one line of text, and
// marks rows with only one of their two fields filled. The handlers bound in start() read the
// stored list or its pair count back after the event, then pass the finished text to show().
// report() and failed_report() build that text from their arguments alone. A successful save sets
// the row marks, and update() takes them off as rows are mended, with m_rows_marked telling it
// whether there is still a mark to look at.
void EditorReport::start()
{
    m_label = scene().find("Text_saveReport");
    auto& bus = events();
    bus.subscribe<EditorSaved>([this](const EditorSaved& saved) {
        if (!saved.ok) {
            // What the list holds now is what was kept, whichever row the save
            // stopped at, rows it never reached included: read, not inferred.
            const auto stored = party::stored_list(storage(), object().get_component<Temporality>().customPart);
            // Without a stored list to compare with, no row can be called kept or lost, so the
            // text only asks for another save.
            show(stored ? failed_report(editor_texts(scene()), *stored) : "儲存失敗，請再按一次儲存");
            return;
        }
        show(report(editor_texts(scene()), stored_pairs()));
        mark_half_rows(true);
    });
    bus.subscribe<PairDeleted>([this](const PairDeleted& deleted) {
        // Rows count from 0 in the event and from 1 in the text: row 0 reads "第 1 列".
        const std::string row = std::to_string(deleted.row + 1);
        if (!deleted.ok) {
            show("第 " + row + " 列刪除失敗，請再按一次");
            return;
        }
        const std::optional<int> pairs = stored_pairs();
        show("已刪除第 " + row + " 列" + (pairs ? "，共 " + std::to_string(*pairs) + " 對" : ""));
    });
    bus.subscribe<LeaveAsked>([this](const auto&) { show("還有修改沒儲存；再按一次「返回」會放棄這些修改"); });
    bus.subscribe<EditorOpened>([this](const auto&) {
        m_message.hide();
        if (m_label)
            m_label->set_active(false);
    });
    // The message is hidden on entering any screen, so leaving the editor ends it too.
    bus.subscribe<ScreenEntered>([this](const ScreenEntered& entered) {
        m_message.hide();
        if (entered.screen != Customing)
            return;
        if (m_label)
            m_label->set_active(false);
        // A new opening starts without marks.
        clear_marks();
    });
}

void EditorReport::update()
{
    m_message.follow();
    if (m_rows_marked)
        mark_half_rows(false);
}

void EditorReport::show(const std::string& text)
{
    // The report stays until a row changes.
    if (m_label)
        m_message.show(*m_label, text, editor_fields(scene()));
}

void EditorReport::clear_marks()
{
    platform::Element* container = find_editor_rows(scene());
    for (int r = 0; container && r < container->child_count(); ++r) {
        if (container->child(r).child_count() > 2)
            container->child(r).child(2).set_active(false);
    }
    m_rows_marked = false;
}

void EditorReport::mark_half_rows(bool after_save)
{
    platform::Element* container = find_editor_rows(scene());
    // Worked out anew on each pass: once the last mark goes, update() stops walking the rows.
    m_rows_marked = false;
    for (int r = 0; container && r < container->child_count(); ++r) {
        platform::Element& row = container->child(r);
        // The mark is the row's third child, after its two fields.
        if (row.child_count() < 3)
            continue;
        // True when exactly one field is empty; a blank row and a full row both give false.
        const bool half = row.child(0).text().empty() != row.child(1).text().empty();
        platform::Element& mark = row.child(2);
        // After a save every half row is marked; later a mark only goes, once its row is mended.
        const bool on = half && (after_save || mark.active());
        mark.set_active(on);
        m_rows_marked = m_rows_marked || on;
    }
}

std::optional<int> EditorReport::stored_pairs() const
{
    // The same count the menu shows: the open list's stored pairs, as the file now holds them.
    const std::optional<std::string>& part = object().get_component<Temporality>().customPart;
    const WordList* list = part ? find_word_list(&WordList::key, *part) : nullptr;
    if (!list || !list->custom())
        return std::nullopt;
    // A failed read costs only the count: the caller still shows its message, without the "共 N 對"
    // part.
    try {
        return PairCounts::pairs(object().get_component<Main>().ReadData().*list->member);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string EditorReport::report(const std::vector<std::pair<std::string, std::string>>& rows,
                                 std::optional<int> stored)
{
    std::string half;
    // Rows ("a", "b"), ("c", "") and ("", "d") make half "2、3".
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const bool first = !rows[row].first.empty();
        const bool second = !rows[row].second.empty();
        if (first != second)
            half += (half.empty() ? "" : "、") + std::to_string(row + 1);
    }
    std::string report = "已儲存";
    if (stored)
        report += "，共 " + std::to_string(*stored) + " 對";
    if (!half.empty())
        report += "；第 " + half + " 列只填了一格，沒有儲存";
    return report;
}

std::string EditorReport::failed_report(const std::vector<std::pair<std::string, std::string>>& rows,
                                        const std::vector<std::string>& stored)
{
    std::string kept, lost;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto& [first, second] = rows[r];
        if (first.empty() || second.empty())
            continue;
        // The stored list is flat, two entries to a row: row index 1 is compared with entries 2
        // and 3 and needs a size of at least 4. The size test comes first, so a shorter list makes
        // the row lost instead of being read past its end.
        const bool held = 2 * r + 1 < stored.size() && stored[2 * r] == first && stored[2 * r + 1] == second;
        std::string& to = held ? kept : lost;
        to += (to.empty() ? "" : "、") + std::to_string(r + 1);
    }
    // Both stay empty when no row has both fields filled, which leaves no row number to name.
    if (kept.empty() && lost.empty())
        return "儲存失敗，請再按一次儲存";
    std::string report = "儲存失敗：";
    if (!kept.empty())
        report += "第 " + kept + " 列已儲存" + (lost.empty() ? "" : "，");
    // With row 1 kept and row 3 lost the whole reads "儲存失敗：第 1 列已儲存，第 3 列沒有儲存；請再按一次儲存".
    if (!lost.empty())
        report += "第 " + lost + " 列沒有儲存";
    return report + "；請再按一次儲存";
}

}
