// Seedable randomness: one generator per press, all seeded from one sequence.
#pragma once

#include <cstdint>

namespace platform {

// A pseudo-random generator for one press.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}

    // A uniform integer in [low, high); throws Failure when the range is empty.
    int range(int low, int high);

private:
    std::uint64_t next();
    std::uint64_t m_state;
};

// Hands out generators whose seeds follow one sequence, so a run with the same
// starting seed and the same presses draws the same numbers.
class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed) : m_state(seed) {}

    // A source seeded from the operating system's entropy.
    static RandomSource from_entropy();

    Random make_generator();

private:
    std::uint64_t m_state;
};

}
