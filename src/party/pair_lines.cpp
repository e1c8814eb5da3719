// A pasted list's lines read as pairs: the separator each line splits at, its words trimmed,
// and what is left out of a text past the bounds.
#include "party/pair_lines.hpp"

#include "platform/utf8.hpp"

#include <algorithm>
#include <optional>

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

PairLines read_pair_lines(std::string_view text)
{
    PairLines result;
    if (text.size() > paste_max_bytes) {
        // Only whole lines inside the bound.
        const std::size_t last_break = text.rfind('\n', paste_max_bytes);
        text = text.substr(0, last_break == std::string_view::npos ? 0 : last_break);
        result.cut = true;
    }
    for (std::size_t start = 0; start <= text.size() && !text.empty();) {
        if (result.lines_read == paste_max_lines) {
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

std::string pair_lines_preview(const PairLines& read)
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

std::string pair_lines_text(const std::vector<std::pair<std::string, std::string>>& pairs)
{
    std::string text;
    for (const auto& [people, spy] : pairs)
        text += people + "\t" + spy + "\n";
    return text;
}

}
