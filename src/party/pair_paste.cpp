// Players get a whole list in at once: a pasted text of pairs, one a line, read into the editor's rows,
// and the stored list given back as that text.
#include "party/pair_paste.hpp"

#include "flow/main.hpp"
#include "game/events.hpp"
#include "party/editor_rows.hpp"
#include "platform/events.hpp"
#include "platform/failure.hpp"
#include "platform/scene.hpp"
#include "platform/utf8.hpp"
#include "round/temporality.hpp"
#include "save/data.hpp"
#include "save/word_lists.hpp"

#include <algorithm>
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

struct Piece {
    std::string_view text;
    Separator kind;
};

// The line cut into code points' runs: each separator alone, every other run of text whole; nothing
// when the line is not well-formed UTF-8.
bool pieces_of(std::string_view line, std::vector<Piece>& pieces)
{
    const auto* begin = reinterpret_cast<const unsigned char*>(line.data());
    const auto* end = begin + line.size();
    std::size_t word_start = 0;
    for (const unsigned char* p = begin; p < end;) {
        const std::size_t length = *p < 0x80 ? (*p == 0 ? 0 : 1) : platform::utf8_length(p, end);
        if (length == 0)
            return false;
        const Separator kind = separator_of(platform::utf8_code_point(p, length));
        const std::size_t at = static_cast<std::size_t>(p - begin);
        if (kind != Separator::None) {
            if (at > word_start)
                pieces.push_back({line.substr(word_start, at - word_start), Separator::None});
            pieces.push_back({line.substr(at, length), kind});
            word_start = at + length;
        }
        p += length;
    }
    if (line.size() > word_start)
        pieces.push_back({line.substr(word_start), Separator::None});
    return true;
}

// The line's two words, or false when it holds no pair; `blank` when it holds nothing at all.
bool pair_of(std::string_view line, std::pair<std::string, std::string>& pair, bool& blank)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    std::vector<Piece> pieces;
    if (!pieces_of(line, pieces)) {
        blank = false;
        return false;
    }
    // Spaces at either end (and a spreadsheet's trailing tab) are not separators.
    while (!pieces.empty() && pieces.front().kind != Separator::None && pieces.front().kind != Separator::Comma
           && pieces.front().kind != Separator::Slash)
        pieces.erase(pieces.begin());
    while (!pieces.empty() && pieces.back().kind != Separator::None && pieces.back().kind != Separator::Comma
           && pieces.back().kind != Separator::Slash)
        pieces.pop_back();
    blank = pieces.empty();
    if (blank)
        return false;
    Separator split = Separator::None;
    for (const Separator kind : {Separator::Tab, Separator::Comma, Separator::Slash, Separator::Space}) {
        for (const Piece& piece : pieces) {
            if (piece.kind == kind && split == Separator::None)
                split = kind;
        }
    }
    if (split == Separator::None)
        return false;
    // Fields between the chosen separators; spaces inside a field stay, a run of spaces splits once.
    std::vector<std::string> fields(1);
    bool after_split = false;
    for (const Piece& piece : pieces) {
        if (piece.kind == split) {
            if (!(split == Separator::Space && after_split))
                fields.emplace_back();
            after_split = true;
            continue;
        }
        after_split = false;
        fields.back() += piece.text;
    }
    if (fields.size() != 2)
        return false;
    for (std::string& field : fields) {
        // Trim the spaces around each word (ASCII and full width).
        std::vector<Piece> inner;
        pieces_of(field, inner);
        std::size_t first = 0, last = inner.size();
        while (first < last && inner[first].kind == Separator::Space)
            ++first;
        while (last > first && inner[last - 1].kind == Separator::Space)
            --last;
        std::string word;
        for (std::size_t i = first; i < last; ++i)
            word += inner[i].text;
        if (word.empty())
            return false;
        field = std::move(word);
    }
    pair = {std::move(fields[0]), std::move(fields[1])};
    return true;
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

}
