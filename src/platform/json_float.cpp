// A float's JSON text: the fewest digits that read back as it.
#include "platform/json_float.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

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

// digits × 10^exponent as the reader reads it.
double read_back(std::uint64_t digits, int exponent)
{
    const std::string text = std::to_string(digits) + "e" + std::to_string(exponent);
    return std::strtod(text.c_str(), nullptr);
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

}
