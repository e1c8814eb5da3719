// Players get a whole list in at once: a pasted text of pairs, one a line, read into the editor's rows,
// and the stored list given back as that text.
#include "party/pair_paste.hpp"

#include "flow/main.hpp"
#include "game/events.hpp"
#include "party/editor_rows.hpp"
#include "party/pair_lines.hpp"
#include "platform/events.hpp"
#include "platform/failure.hpp"
#include "platform/frame_loop.hpp"
#include "platform/scene.hpp"
#include "round/temporality.hpp"
#include "save/data.hpp"
#include "save/word_lists.hpp"

#include <algorithm>
#include <utility>

namespace wordmole {

// Turns the text in the paste field into pairs for the editor's rows, and a custom list's stored
// words back into such a text. Each update compares the field with m_seen, the text last dealt
// with, and redraws the preview only when they differ. The commands set m_seen along with the
// field, so their own message stays until the field changes again. Pasting fills rows only;
// storing them is left to the editor's save.
void PairPaste::start()
{
    m_field = scene().find("InputField_paste");
    m_preview = scene().find("Text_pastePreview");
    // Another list opened: what was pasted for the last one goes.
    events().subscribe<EditorOpened>([this](const auto&) {
        if (m_field)
            m_field->set_text("");
        m_seen.clear();
        show("");
    });
    // Once stored, "press 儲存" is told no longer.
    events().subscribe<EditorSaved>([this](const EditorSaved& saved) {
        // An empty m_seen means the line holds a command's message; with text in the field it
        // holds that text's preview, which stays.
        if (saved.ok && m_seen.empty())
            show("");
    });
}

void PairPaste::update()
{
    if (!m_field || m_field->text() == m_seen)
        return;
    m_seen = m_field->text();
    show(m_seen.empty() ? "" : pair_lines_preview(read_pair_lines(m_seen)));
}

void PairPaste::show(const std::string& text)
{
    if (!m_preview)
        return;
    m_preview->set_text(text);
    m_preview->set_active(!text.empty());
}

void PairPaste::paste()
{
    if (!m_field)
        throw platform::Failure("pastePairs: the scene has no InputField_paste");
    // Read afresh from the field, which may have changed since the last update.
    const PairLines pasted = read_pair_lines(m_field->text());
    if (pasted.pairs.empty()) {
        show("沒有讀到詞對：每行一對，兩個詞用逗號、斜線、Tab 或空格隔開");
        // Without this, the next update could put the preview over the message.
        m_seen = m_field->text();
        return;
    }
    // Into the empty rows only: a pair already there stays where it is.
    std::size_t next = 0;
    int placed = 0;
    platform::Element* container = find_editor_rows(scene());
    for (int r = 0; container && r < container->child_count() && next < pasted.pairs.size(); ++r) {
        platform::Element& row = container->child(r);
        // A row with even one word filled is passed over, so a half-typed pair is not overwritten.
        if (row.child_count() < 2 || !row.child(0).text().empty() || !row.child(1).text().empty())
            continue;
        row.child(0).set_text(pasted.pairs[next].first);
        row.child(1).set_text(pasted.pairs[next].second);
        ++next;
        ++placed;
    }
    // With 5 pairs and 3 empty rows, 3 are placed and 2 are left; without a container all 5 are
    // left.
    const std::size_t left = pasted.pairs.size() - next;
    m_field->set_text("");
    m_seen.clear();
    std::string text = "已放進 " + std::to_string(placed) + " 列，按「儲存」才會存起來";
    if (left > 0)
        text += "；還有 " + std::to_string(left) + " 對放不下，每組最多 45 對";
    show(text);
}

void PairPaste::copy()
{
    const auto& part = object().get_component<Temporality>().customPart;
    const WordList* list = part ? find_word_list(&WordList::key, *part) : nullptr;
    if (!list || !list->custom())
        throw platform::Failure("copyPairs: no custom list is open");
    // The words come from ReadData, not from the rows, so typing not yet saved is not copied.
    const Data data = object().get_component<Main>().ReadData();
    const std::vector<std::string>& words = data.*list->member;
    std::vector<std::pair<std::string, std::string>> pairs;
    // Steps by whole pairs: a, b, empty, empty, c gives only a and b, as the emptied pair and the
    // odd last word are skipped.
    for (std::size_t at = 0; at + 1 < words.size(); at += 2) {
        if (!words[at].empty() && !words[at + 1].empty())
            pairs.emplace_back(words[at], words[at + 1]);
    }
    if (pairs.empty()) {
        show("這組詞還沒有存下任何一對");
        return;
    }
    m_copy = pair_lines_text(pairs);
    if (m_field)
        m_field->set_text(m_copy);
    m_seen = m_copy;
    show("已複製這組詞的 " + std::to_string(pairs.size()) + " 對，也在上面的框裡");
}

std::string PairPaste::take_copy()
{
    // Hands the text over once: a second call gets an empty string until the next copy.
    return std::exchange(m_copy, std::string());
}

void PairPaste::bind_commands(platform::FrameLoop& loop)
{
    loop.bind("pastePairs", [this](platform::Element&) { paste(); });
    loop.bind("copyPairs", [this](platform::Element&) { copy(); });
}

}
