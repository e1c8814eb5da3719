// A short fingerprint of a run of texts (FNV-1a), for telling whether what a file was kept for has changed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class TextHash {
public:
    // Adds one text, ended so that "ab" + "c" is not "a" + "bc".
    void mix(std::string_view text)
    {
        for (const char c : text) {
            m_hash ^= static_cast<unsigned char>(c);
            m_hash *= 0x100000001b3ull;
        }
        m_hash ^= 0xff;
        m_hash *= 0x100000001b3ull;
    }

    // Sixteen hex digits, written by hand: printf would bring its float formatting into the page.
    std::string hex() const
    {
        std::string text(16, '0');
        std::uint64_t hash = m_hash;
        for (auto digit = text.rbegin(); digit != text.rend(); ++digit, hash >>= 4)
            *digit = "0123456789abcdef"[hash & 0xF];
        return text;
    }

private:
    std::uint64_t m_hash = 0xcbf29ce484222325ull;
};

}
