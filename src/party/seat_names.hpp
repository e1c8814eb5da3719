// How a seat is written where the table layer's texts show it, with the name its player gave
// (read-only helpers: the names themselves belong to PlayerNames).
#pragma once

#include "platform/rich_text.hpp"

#include <string>
#include <string_view>

namespace wordmole {

// Longest name kept, in characters (code points).
inline constexpr int name_length = 12;

// What a typed name is kept as: spaces around it trimmed (ASCII and the
// ideographic space), control, direction and zero-width characters dropped (a
// joiner stays only inside an emoji sequence), at most name_length
// characters, cut only between what shows as one character (an emoji with its
// skin tone or its joined parts, a letter with its marks, a flag's two
// letters), never inside one.
std::string clean_name(std::string_view typed);

// "1號 小明", or "1號" when the seat has no name; the name as plain text.
inline std::string seat_with_name(int seat, std::string_view name)
{
    std::string text = std::to_string(seat) + "號";
    if (!name.empty())
        text += " " + platform::literal_text(name);
    return text;
}

// "小明（1號）", or "1號" when the seat has no name; the name as plain text.
inline std::string name_with_seat(int seat, std::string_view name)
{
    if (name.empty())
        return std::to_string(seat) + "號";
    return platform::literal_text(name) + "（" + std::to_string(seat) + "號）";
}

// "1號 小明 " as the subject of the words that follow, or "1號" when the seat has no
// name: the space keeps a name apart from them (1號 小明 猜錯了, 1號猜錯了).
inline std::string seat_as_subject(int seat, std::string_view name)
{
    return name.empty() ? seat_with_name(seat, name) : seat_with_name(seat, name) + " ";
}
}
