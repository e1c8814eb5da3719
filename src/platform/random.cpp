// splitmix64 for both the seed sequence and the generators: small, fast and
// the same on every platform, unlike the standard distributions.
#include "platform/random.hpp"

#include "platform/failure.hpp"

#include <string>
#include <unistd.h>

namespace platform {

namespace {

std::uint64_t splitmix64(std::uint64_t& state)
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}

std::uint64_t Random::next()
{
    return splitmix64(m_state);
}

int Random::range(int low, int high)
{
    if (low >= high)
        throw Failure("empty random range [" + std::to_string(low) + ", " + std::to_string(high) + ")");
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t value = next();
    while (value >= limit)
        value = next();
    return static_cast<int>(low + static_cast<std::int64_t>(value % span));
}

RandomSource RandomSource::from_entropy()
{
    // The system's entropy as std::random_device reads it, without that class's error machinery
    // (system_error, the texts of every errno, printf): 3.4 KB less in the web module, 1.4 KB brotli.
    std::uint64_t seed = 0;
    if (::getentropy(&seed, sizeof seed) != 0)
        throw Failure("no entropy for a random seed");
    return RandomSource(seed);
}

Random RandomSource::make_generator()
{
    return Random(splitmix64(m_state));
}

}
