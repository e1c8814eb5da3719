// Players get a whole list in at once: a pasted text of pairs, one a line, read into the editor's rows,
// and the stored list given back as that text.
#include "party/pair_paste.hpp"

#include "flow/main.hpp"
#include "game/events.hpp"
#include "party/editor_rows.hpp"
#include "platform/events.hpp"
#include "platform/failure.hpp"
#include "platform/frame_loop.hpp"
#include "platform/scene.hpp"
#include "platform/utf8.hpp"
#include "round/temporality.hpp"
#include "save/data.hpp"
#include "save/word_lists.hpp"

#include <algorithm>
#include <optional>
#include <utility>

namespace wordmole {

namespace {

enum class Separator { Tab, Comma, Slash, Space, None };

// The separator kind of one code point; spaces (ASCII and full width) also trim the words.
Separator separator_of(char32_t point)
{
    switch (point) {
    case U'\t':
        return Separator::Tab;
    case U',':
    case U'\uFF0C':
        return Separator::Comma;
    case U'/':
    case U'\uFF0F':
        return Separator::Slash;
    case U' ':
    case U'\u3000':
        return Separator::Space;
    default:
        return Separator::None;
    }
}

// A code point's separator kind and its length in bytes; a length of 0 where the text is not
// well-formed UTF-8 (a NUL included: no word holds one).
struct Point {
    Separator kind;
    std::size_t length;
};

Point point_at(std::string_view text, std::size_t at)
{
    std::size_t next = at;
    const std::optional<char32_t> point = platform::utf8_next(text, next);
    if (!point || *point == 0)
        return {Separator::None, 0};
    return {separator_of(*point), next - at};
}

bool blank_point(Separator kind)
{
    return kind == Separator::Space || kind == Separator::Tab;
}

// The text without spaces or tabs at either end; `text` is well-formed.
std::string_view trimmed(std::string_view text)
{
    std::size_t first = text.size(), last = 0;
    for (std::size_t at = 0; at < text.size();) {
        const Point point = point_at(text, at);
        if (!blank_point(point.kind)) {
            first = std::min(first, at);
            last = at + point.length;
        }
        at += point.length;
    }
    return first < last ? text.substr(first, last - first) : std::string_view();
}

// The line's two words, or false when it holds no pair; `blank` when it holds nothing at all.
bool pair_of(std::string_view line, std::pair<std::string, std::string>& pair, bool& blank)
{
    blank = false;
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t length = point_at(line, at).length;
        if (length == 0)
            return false;
        at += length;
    }
    line = trimmed(line);  // a line's CR and a spreadsheet's trailing tab go too
    if (!line.empty() && line.back() == '\r')
        line = trimmed(line.substr(0, line.size() - 1));
    blank = line.empty();
    // Each kind's count (a run of spaces counts once) and first place; the first kind present splits.
    constexpr int kinds = static_cast<int>(Separator::None);
    int count[kinds] = {};
    std::size_t place[kinds] = {};
    Separator before = Separator::None;
    for (std::size_t at = 0; at < line.size();) {
        const Point point = point_at(line, at);
        const int kind = static_cast<int>(point.kind);
        if (point.kind != Separator::None && !(point.kind == Separator::Space && before == Separator::Space)) {
            if (count[kind]++ == 0)
                place[kind] = at;
        }
        before = point.kind;
        at += point.length;
    }
    for (int kind = 0; kind < kinds; ++kind) {
        if (count[kind] == 0)
            continue;
        if (count[kind] > 1)
            return false;
        const std::size_t cut = place[kind];
        const std::string_view first = trimmed(line.substr(0, cut));
        const std::string_view second = trimmed(line.substr(cut + point_at(line, cut).length));
        if (first.empty() || second.empty())
            return false;
        pair = {std::string(first), std::string(second)};
        return true;
    }
    return false;
}
}

PairPaste::Read PairPaste::read(std::string_view text)
{
    Read result;
    if (text.size() > max_bytes) {
        // Only whole lines inside the bound.
        const std::size_t last_break = text.rfind('\n', max_bytes);
        text = text.substr(0, last_break == std::string_view::npos ? 0 : last_break);
        result.cut = true;
    }
    for (std::size_t start = 0; start <= text.size() && !text.empty();) {
        if (result.lines_read == max_lines) {
            result.cut = true;
            break;
        }
        const std::size_t end = std::min(text.find('\n', start), text.size());
        ++result.lines_read;
        std::pair<std::string, std::string> pair;
        bool blank = false;
        if (pair_of(text.substr(start, end - start), pair, blank))
            result.pairs.push_back(std::move(pair));
        else if (!blank)
            result.bad_lines.push_back(result.lines_read);
        start = end + 1;
    }
    return result;
}

std::string PairPaste::preview(const Read& read)
{
    std::string text = "讀到 " + std::to_string(read.pairs.size()) + " 對";
    if (!read.bad_lines.empty()) {
        text += "；第 ";
        // The first ten lines by number; a text all wrong needs no list of every line.
        const std::size_t listed = std::min<std::size_t>(read.bad_lines.size(), 10);
        for (std::size_t i = 0; i < listed; ++i)
            text += (i ? "、" : "") + std::to_string(read.bad_lines[i]);
        text += " 行";
        if (listed < read.bad_lines.size())
            text += "等 " + std::to_string(read.bad_lines.size()) + " 行";
        text += "讀不出兩個詞";
    }
    if (read.cut)
        text += "；只讀了前 " + std::to_string(read.lines_read) + " 行";
    return text;
}

std::string PairPaste::as_text(const std::vector<std::pair<std::string, std::string>>& pairs)
{
    std::string text;
    for (const auto& [people, spy] : pairs)
        text += people + "\t" + spy + "\n";
    return text;
}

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
        if (saved.ok && m_seen.empty())
            show("");
    });
}

void PairPaste::update()
{
    if (!m_field || m_field->text() == m_seen)
        return;
    m_seen = m_field->text();
    show(m_seen.empty() ? "" : preview(read(m_seen)));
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
    const Read pasted = read(m_field->text());
    if (pasted.pairs.empty()) {
        show("沒有讀到詞對：每行一對，兩個詞用逗號、斜線、Tab 或空格隔開");
        m_seen = m_field->text();
        return;
    }
    // Into the empty rows only: a pair already there stays where it is.
    std::size_t next = 0;
    int placed = 0;
    platform::Element* container = find_editor_rows(scene());
    for (int r = 0; container && r < container->child_count() && next < pasted.pairs.size(); ++r) {
        platform::Element& row = container->child(r);
        if (row.child_count() < 2 || !row.child(0).text().empty() || !row.child(1).text().empty())
            continue;
        row.child(0).set_text(pasted.pairs[next].first);
        row.child(1).set_text(pasted.pairs[next].second);
        ++next;
        ++placed;
    }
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
    const Data data = object().get_component<Main>().ReadData();
    const std::vector<std::string>& words = data.*list->member;
    std::vector<std::pair<std::string, std::string>> pairs;
    for (std::size_t at = 0; at + 1 < words.size(); at += 2) {
        if (!words[at].empty() && !words[at + 1].empty())
            pairs.emplace_back(words[at], words[at + 1]);
    }
    if (pairs.empty()) {
        show("這組詞還沒有存下任何一對");
        return;
    }
    m_copy = as_text(pairs);
    if (m_field)
        m_field->set_text(m_copy);
    m_seen = m_copy;
    show("已複製這組詞的 " + std::to_string(pairs.size()) + " 對，也在上面的框裡");
}

std::string PairPaste::take_copy()
{
    return std::exchange(m_copy, std::string());
}

void PairPaste::bind_commands(platform::FrameLoop& loop)
{
    loop.bind("pastePairs", [this](platform::Element&) { paste(); });
    loop.bind("copyPairs", [this](platform::Element&) { copy(); });
}

}
