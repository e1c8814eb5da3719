// A float's JSON text: the fewest digits that read back as it, and a text read as its nearest double.
#include "platform/json_float.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

namespace {

// value × 10^k, exact while k is at most 22 and value a whole number below 2^53;
// larger powers go in steps, so nothing overflows on the way.
double times_ten_to(double value, int k)
{
    static constexpr double exact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    for (; k > 22; k -= 22)
        value *= 1e22;
    for (; k < -22; k += 22)
        value /= 1e22;
    return k < 0 ? value / exact[-k] : value * exact[k];
}

// Past this many significant digits only whether any of the rest is not 0 matters: a point halfway
// between two doubles has at most 767 of them, so a decimal cut there stays on its side of every one.
constexpr std::size_t kept_digits = 800;

// A whole number of any size, least significant word first: enough to compare a decimal with a point
// halfway between two doubles exactly.
class Whole {
public:
    explicit Whole(std::uint64_t value)
    {
        for (; value != 0; value >>= 32)
            m_words.push_back(static_cast<std::uint32_t>(value));
    }

    void multiply_add(std::uint32_t factor, std::uint32_t add)
    {
        std::uint64_t carry = add;
        for (std::uint32_t& word : m_words) {
            const std::uint64_t product = std::uint64_t{word} * factor + carry;
            word = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0)
            m_words.push_back(static_cast<std::uint32_t>(carry));
    }

    void times_five_to(std::int64_t k)
    {
        for (; k >= 13; k -= 13)
            multiply_add(1220703125, 0);  // 5^13, the largest power of five in 32 bits
        for (; k > 0; --k)
            multiply_add(5, 0);
    }

    void shift_left(std::int64_t bits)
    {
        if (m_words.empty() || bits == 0)
            return;
        const int within = static_cast<int>(bits % 32);
        if (within != 0) {
            m_words.push_back(0);
            for (std::size_t i = m_words.size() - 1; i > 0; --i)
                m_words[i] = (m_words[i] << within) | (m_words[i - 1] >> (32 - within));
            m_words[0] <<= within;
            if (m_words.back() == 0)
                m_words.pop_back();
        }
        m_words.insert(m_words.begin(), static_cast<std::size_t>(bits / 32), 0);
    }

    friend int compare(const Whole& a, const Whole& b)
    {
        if (a.m_words.size() != b.m_words.size())
            return a.m_words.size() < b.m_words.size() ? -1 : 1;
        for (std::size_t i = a.m_words.size(); i-- > 0;)
            if (a.m_words[i] != b.m_words[i])
                return a.m_words[i] < b.m_words[i] ? -1 : 1;
        return 0;
    }

private:
    std::vector<std::uint32_t> m_words;
};

// (The web build's library has no std::bit_cast.)
std::uint64_t bits_of(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// digits × 10^exponent against the point halfway between `below` (finite, not negative) and the double
// above it: less than 0, 0 or more than 0 as the decimal lies under it, on it or over it.
int against_halfway(const std::string& digits, std::int64_t exponent, double below)
{
    const auto bits = bits_of(below);
    const auto biased = static_cast<std::int64_t>(bits >> 52);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    // below = m × 2^q, so the halfway point is (2m + 1) × 2^(q - 1).
    const std::uint64_t m = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const std::int64_t q = biased == 0 ? -1074 : biased - 1075;
    Whole decimal(0);
    for (const char digit : digits)
        decimal.multiply_add(10, static_cast<std::uint32_t>(digit - '0'));
    Whole halfway(2 * m + 1);
    // digits × 5^e × 2^e against (2m + 1) × 2^(q - 1): the fives to whichever side keeps them whole,
    // then the twos.
    if (exponent >= 0)
        decimal.times_five_to(exponent);
    else
        halfway.times_five_to(-exponent);
    const std::int64_t twos = exponent - (q - 1);
    if (twos >= 0)
        decimal.shift_left(twos);
    else
        halfway.shift_left(-twos);
    return compare(decimal, halfway);
}

// The double nearest to digits × 10^exponent (digits: significant ones, the first not 0; `dropped`: a
// digit not 0 was cut after them), ties to the even one.
double nearest(std::string digits, std::int64_t exponent, bool dropped)
{
    if (digits.empty())
        return 0;
    const auto magnitude = exponent + static_cast<std::int64_t>(digits.size()) - 1;  // of the first digit
    if (magnitude > 308)
        return std::numeric_limits<double>::infinity();
    if (magnitude < -324)
        return 0;
    if (dropped) {
        digits += '1';
        --exponent;
    }
    // Up to 19 digits are a whole number; below 2^53 with a power of ten up to 22 both are exact
    // doubles and one operation rounds once, the way every common number goes.
    const std::size_t lead = std::min<std::size_t>(digits.size(), 19);
    std::uint64_t first = 0;
    for (std::size_t i = 0; i < lead; ++i)
        first = first * 10 + static_cast<std::uint64_t>(digits[i] - '0');
    const auto lead_exponent = static_cast<int>(exponent + static_cast<std::int64_t>(digits.size() - lead));
    if (lead == digits.size() && first <= (std::uint64_t{1} << 53) && lead_exponent >= -22 && lead_exponent <= 22)
        return times_ten_to(static_cast<double>(first), lead_exponent);
    // Otherwise a guess a few steps off, walked to the nearest by exact comparisons.
    constexpr double largest = std::numeric_limits<double>::max();
    double guess = std::min(times_ten_to(static_cast<double>(first), lead_exponent), largest);
    for (;;) {
        const int above = against_halfway(digits, exponent, guess);
        const bool odd = (bits_of(guess) & 1) != 0;
        if (above > 0 || (above == 0 && odd)) {
            if (guess == largest)
                return std::numeric_limits<double>::infinity();
            guess = std::nextafter(guess, largest);
            continue;
        }
        if (guess > 0) {
            const double down = std::nextafter(guess, 0.0);
            const int over = against_halfway(digits, exponent, down);
            if (over < 0 || (over == 0 && odd)) {
                guess = down;
                continue;
            }
        }
        return guess;
    }
}

// digits × 10^exponent as the reader reads it.
double read_back(std::uint64_t digits, int exponent)
{
    return read_float(std::to_string(digits) + "e" + std::to_string(exponent));
}

// A float's fewest significant digits (the page's colours and positions, many
// a frame), without reading any back: every decimal strictly between the
// midpoints to its two neighbours reads as it, and those midpoints are exact
// as doubles. Nothing when no guess lands there (shortest_digits then decides).
std::optional<std::pair<std::uint64_t, int>> shortest_float_digits(float single)
{
    const double value = single;
    const double below = (value + static_cast<double>(std::nextafter(single, 0.0f))) / 2;
    const float up = std::nextafter(single, std::numeric_limits<float>::infinity());
    const double above = std::isfinite(up) ? (value + static_cast<double>(up)) / 2 : value + (value - below);
    const int magnitude = static_cast<int>(std::floor(std::log10(value)));
    for (int precision = 1; precision <= 9; ++precision) {
        const int exponent = magnitude - precision + 1;
        const auto guess = static_cast<std::int64_t>(std::llround(times_ten_to(value, -exponent)));
        for (const std::int64_t digits : {guess, guess - 1, guess + 1}) {
            const double decimal = times_ten_to(static_cast<double>(digits), exponent);
            if (digits > 0 && below < decimal && decimal < above)
                return std::pair{static_cast<std::uint64_t>(digits), exponent};
        }
    }
    return std::nullopt;
}

// The fewest digits found by reading each guess back: for any double, and a
// float the quick way misses. Scaling by a power of ten is close, not exact,
// so a guess is corrected by how far it reads from the value, then it and its
// neighbours are checked.
std::pair<std::uint64_t, int> checked_digits(double value, bool single)
{
    const auto same
        = [&](double back) { return single ? static_cast<float>(back) == static_cast<float>(value) : back == value; };
    const int magnitude = static_cast<int>(std::floor(std::log10(value)));
    std::pair<std::uint64_t, int> best{0, 0};
    for (int precision = 1; precision <= 17; ++precision) {
        const int exponent = magnitude - precision + 1;
        auto guess = static_cast<std::int64_t>(std::llround(times_ten_to(value, -exponent)));
        for (int step = 0; step < 4 && guess > 0; ++step) {
            const double back = read_back(static_cast<std::uint64_t>(guess), exponent);
            // The two are close, so their difference is exact: in units of the last digit it is the
            // correction. Past the largest double the guess reads as infinity: a step down.
            const auto off = std::isfinite(back) ? std::llround(times_ten_to(value - back, -exponent)) : -1;
            if (off == 0)
                break;
            guess += off;
        }
        best = {static_cast<std::uint64_t>(std::max<std::int64_t>(guess, 1)), exponent};
        bool found = false;
        for (const std::int64_t digits : {guess, guess - 1, guess + 1}) {
            if (digits > 0 && same(read_back(static_cast<std::uint64_t>(digits), exponent))) {
                best = {static_cast<std::uint64_t>(digits), exponent};
                found = true;
                break;
            }
        }
        if (found)
            break;
    }
    return best;
}

// The fewest significant digits that read back as `value` (as a float when it
// is one: the page's colours and positions): digits × 10^exponent.
std::pair<std::uint64_t, int> shortest_digits(double value)
{
    const bool single = static_cast<double>(static_cast<float>(value)) == value;
    std::pair<std::uint64_t, int> best{0, 0};
    if (const auto quick = single ? shortest_float_digits(static_cast<float>(value)) : std::nullopt)
        best = *quick;
    else
        best = checked_digits(value, single);
    while (best.first % 10 == 0) {
        best.first /= 10;
        ++best.second;
    }
    return best;
}

void append_exponent(std::string& out, int exponent)
{
    out += exponent < 0 ? "e-" : "e+";
    const int size = exponent < 0 ? -exponent : exponent;
    if (size < 10)
        out += '0';
    out += std::to_string(size);
}

}

void append_float(std::string& out, double value)
{
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    if (std::signbit(value)) {
        out += '-';
        value = -value;
    }
    if (value == 0) {
        out += "0.0";
        return;
    }
    const auto [mantissa, exponent] = shortest_digits(value);
    const std::string digits = std::to_string(mantissa);
    const int k = static_cast<int>(digits.size());
    const int n = k + exponent;  // the point stands after n digits
    constexpr int min_exp = -4, max_exp = 15;
    if (k <= n && n <= max_exp) {
        out += digits;
        out.append(static_cast<std::size_t>(n - k), '0');
        out += ".0";
    } else if (0 < n && n <= max_exp) {
        out.append(digits, 0, static_cast<std::size_t>(n));
        out += '.';
        out.append(digits, static_cast<std::size_t>(n));
    } else if (min_exp < n && n <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-n), '0');
        out += digits;
    } else {
        out += digits[0];
        if (k > 1) {
            out += '.';
            out.append(digits, 1);
        }
        append_exponent(out, n - 1);
    }
}

double read_float(std::string_view text)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p != end && *p == '-';
    if (negative)
        ++p;
    // The significant digits, without the zeros that lead, and the power of ten of the last one.
    std::string digits;
    std::int64_t exponent = 0;
    bool dropped = false;  // a digit not 0 past the ones kept
    bool point = false;
    for (; p != end; ++p) {
        if (*p == '.') {
            point = true;
            continue;
        }
        if (*p < '0' || *p > '9')
            break;
        if (digits.empty() && *p == '0') {
            exponent -= point;
            continue;
        }
        if (digits.size() < kept_digits) {
            digits += *p;
            exponent -= point;
        } else {
            dropped = dropped || *p != '0';
            exponent += !point;
        }
    }
    if (p != end && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool below = p != end && *p == '-';
        if (p != end && (*p == '-' || *p == '+'))
            ++p;
        std::int64_t written = 0;
        for (; p != end && *p >= '0' && *p <= '9'; ++p)
            written = std::min<std::int64_t>(written * 10 + (*p - '0'), std::int64_t{1} << 40);
        exponent += below ? -written : written;
    }
    const double value = nearest(digits, exponent, dropped);
    return negative ? -value : value;
}

}
