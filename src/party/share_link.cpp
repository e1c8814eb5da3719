// A custom list written into a link's fragment and read back: versioned, checksummed, bounded.
#include "party/share_link.hpp"

#include "platform/utf8.hpp"
#include "save/word_lists.hpp"

#include <cstdint>

namespace wordmole::party {

namespace {

// Packs word pairs into a text fragment and unpacks it again. Writing joins the pairs with tabs
// and line feeds, hashes that text and encodes it; reading goes backwards through the same steps,
// and refuses at the first one that fails. The checks run in a fixed order: prefix, length,
// version, hash, then each line and word. The hash only detects accidental change, so the words
// are still checked after it matches.
constexpr std::string_view prefix = "#list=";
// The dot belongs to the constant, so version 10 is not mistaken for version 1.
constexpr std::string_view version = "1.";
constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::uint32_t fnv1a(std::string_view text)
{
    std::uint32_t hash = 2166136261u;
    // Bytes are taken as unsigned, or those from 0x80 up would sign-extend and change the hash.
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

std::string hex(std::uint32_t value)
{
    // Leading zeros stay, since the reader insists on 8 digits: 255 becomes "000000ff".
    std::string digits(8, '0');
    for (int at = 7; at >= 0; --at, value >>= 4)
        digits[at] = "0123456789abcdef"[value & 15];
    return digits;
}

std::string base64url(std::string_view bytes)
{
    std::string out;
    std::uint32_t bits = 0;
    int held = 0;
    for (const unsigned char c : bytes) {
        bits = (bits << 8) | c;
        held += 8;
        // Each byte adds 8 bits and letters leave 6 at a time from the top: "Hi" gives S and G,
        // with 4 bits left over.
        while (held >= 6) {
            held -= 6;
            out += alphabet[(bits >> held) & 63];
        }
    }
    // The leftover 2 or 4 bits are filled with zeros on the right and no padding sign follows: the
    // 1001 left from "Hi" becomes 100100, the letter k.
    if (held > 0)
        out += alphabet[(bits << (6 - held)) & 63];
    return out;
}

// False for a character outside the alphabet; the checksum catches the rest.
bool from_base64url(std::string_view text, std::string& out)
{
    std::uint32_t bits = 0;
    int held = 0;
    for (const char c : text) {
        const auto value = alphabet.find(c);
        if (value == std::string_view::npos)
            return false;
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            out += static_cast<char>((bits >> held) & 0xFF);
        }
    }
    // Fewer than 8 bits left are the writer's filling and are dropped: "SGk" carries 18 bits, two
    // bytes and 2 spare.
    return true;
}

// A word as the editor could have stored it: well-formed UTF-8, no control characters, not empty.
bool good_word(std::string_view word)
{
    const auto* p = reinterpret_cast<const unsigned char*>(word.data());
    const auto* end = p + word.size();
    while (p < end) {
        if (*p < 0x80) {
            // This also refuses tabs and line feeds, the separators of the shared text.
            if (*p < 0x20 || *p == 0x7F)
                return false;
            ++p;
            continue;
        }
        const std::size_t length = platform::utf8_length(p, end);
        if (length == 0)
            return false;
        p += length;
    }
    return !word.empty();
}

}

std::string share_fragment(const std::vector<SharedPair>& pairs)
{
    std::string text;
    for (const SharedPair& pair : pairs) {
        // Each pair adds at least its tab, so the text is empty only before the first pair.
        if (!text.empty())
            text += '\n';
        text += pair.people + '\t' + pair.spy;
    }
    return std::string(prefix) + std::string(version) + base64url(text) + "." + hex(fnv1a(text));
}

OpenedLink open_fragment(std::string_view fragment)
{
    if (!fragment.starts_with(prefix))
        return {};
    // The whole fragment counts, prefix included, and is measured before anything is decoded: 4096
    // bytes pass, 4097 do not.
    if (fragment.size() > share_fragment_limit)
        return {LinkRefusal::TooLong, {}};
    fragment.remove_prefix(prefix.size());
    const auto damaged = OpenedLink{LinkRefusal::Damaged, {}};
    const auto dot = fragment.find('.');
    if (dot == std::string_view::npos)
        return damaged;
    // The version is judged before the hash, because another format may lay out the rest
    // differently: "#list=2.x" is Newer, "#list=x.1" Damaged.
    if (fragment.substr(0, dot + 1) != version) {
        // A version is digits; anything else is a damaged link, not a newer one.
        const auto number = fragment.substr(0, dot);
        if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos)
            return damaged;
        return {LinkRefusal::Newer, {}};
    }
    fragment.remove_prefix(dot + 1);
    // The encoding has no dot in its alphabet, so the last dot must be the one before the hash.
    const auto last = fragment.rfind('.');
    if (last == std::string_view::npos || fragment.size() - last - 1 != 8)
        return damaged;
    std::string text;
    if (!from_base64url(fragment.substr(0, last), text) || hex(fnv1a(text)) != fragment.substr(last + 1))
        return damaged;

    OpenedLink opened{LinkRefusal::None, {}};
    std::string_view rest = text;
    while (true) {
        const auto line_end = rest.find('\n');
        const std::string_view line = rest.substr(0, line_end);
        const auto tab = line.find('\t');
        // The first tab splits the line; a second one falls into the spy word and fails
        // good_word(). An empty line, as after a trailing line feed, has no tab and is refused.
        if (tab == std::string_view::npos || !good_word(line.substr(0, tab)) || !good_word(line.substr(tab + 1)))
            return damaged;
        opened.pairs.push_back({std::string(line.substr(0, tab)), std::string(line.substr(tab + 1))});
        // Returning `damaged` drops the pairs read so far, so a refusal never carries part of a
        // list.
        if (opened.pairs.size() > static_cast<std::size_t>(custom_list_pairs))
            return damaged;
        if (line_end == std::string_view::npos)
            break;
        rest.remove_prefix(line_end + 1);
    }
    return opened;
}

}
