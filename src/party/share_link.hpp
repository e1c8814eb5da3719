// A custom list written into a link's fragment and read back: versioned, checksummed, bounded.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace wordmole::party {

struct SharedPair {
    std::string people;
    std::string spy;

    friend bool operator==(const SharedPair&, const SharedPair&) = default;
};

// The longest fragment a link may carry: a full list of short words fits, and a reader never holds more.
inline constexpr std::size_t share_fragment_limit = 4096;
// The longest link one QR code holds (version 40, low error correction, bytes).
inline constexpr std::size_t qr_link_limit = 2953;

// "#list=1." then the pairs' text (people, a tab, spy; pairs apart by line feeds) in base64url,
// then "." and its FNV-1a hash in 8 hex digits. Longer than share_fragment_limit when the words are.
std::string share_fragment(const std::vector<SharedPair>& pairs);

enum class LinkRefusal {
    None,     // the pairs are good
    NotOurs,  // no list in this fragment: the page was opened as usual
    Damaged,  // cut, changed or not well formed
    TooLong,  // over share_fragment_limit: not read at all
    Newer,    // a format this build does not know
};

struct OpenedLink {
    LinkRefusal refusal = LinkRefusal::NotOurs;
    std::vector<SharedPair> pairs;  // 1 to 45 pairs of two non-empty words; none unless refusal is None
};

// Reads a fragment as the page's address holds it ("#..." or empty).
OpenedLink open_fragment(std::string_view fragment);

}
