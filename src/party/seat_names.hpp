// How a seat is written where the table layer's texts show it, with the name its player gave
// (read-only helpers: the names themselves belong to PlayerNames).
#pragma once

#include <string>
#include <string_view>

namespace wordmole {

// Longest name kept, in characters (code points).
inline constexpr int name_length = 12;

// `text` shown exactly as typed on a text label: the "<" that begins what a label would
// read as a colour tag gets a word joiner (U+2060, invisible) after it, so none is read as one.
inline std::string plain_text(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        shown += text[at];
        const std::string_view rest = text.substr(at);
        if (rest.starts_with("<color=") || rest.starts_with("</color>"))
            shown += "\u2060";
    }
    return shown;
}

// What a typed name is kept as: spaces around it trimmed (ASCII and the
// ideographic space), control characters dropped, at most name_length
// characters, never cut inside one.
inline std::string clean_name(std::string_view typed)
{
    std::string kept;
    int characters = 0;
    for (std::size_t at = 0; at < typed.size() && characters < name_length;) {
        const auto lead = static_cast<unsigned char>(typed[at]);
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (at + length > typed.size())
            length = typed.size() - at;
        const std::string_view character = typed.substr(at, length);
        at += length;
        if (length == 1 && (lead < 0x20 || lead == 0x7F))
            continue;
        if (kept.empty() && (character == " " || character == "\u3000"))
            continue;
        kept += character;
        ++characters;
    }
    // Trailing spaces: the cut may have left some, or the name ended with them.
    for (;;) {
        if (!kept.empty() && kept.back() == ' ')
            kept.pop_back();
        else if (kept.size() >= 3 && kept.ends_with("\u3000"))
            kept.resize(kept.size() - 3);
        else
            break;
    }
    return kept;
}

// "1號 小明", or "1號" when the seat has no name; the name as plain text.
inline std::string seat_with_name(int seat, std::string_view name)
{
    std::string text = std::to_string(seat) + "號";
    if (!name.empty())
        text += " " + plain_text(name);
    return text;
}

// "小明（1號）", or "1號" when the seat has no name; the name as plain text.
inline std::string name_with_seat(int seat, std::string_view name)
{
    if (name.empty())
        return std::to_string(seat) + "號";
    return plain_text(name) + "（" + std::to_string(seat) + "號）";
}

// "1號 小明 " as the subject of the words that follow, or "1號" when the seat has no
// name: the space keeps a name apart from them (1號 小明 猜錯了, 1號猜錯了).
inline std::string seat_as_subject(int seat, std::string_view name)
{
    return name.empty() ? seat_with_name(seat, name) : seat_with_name(seat, name) + " ";
}
}
