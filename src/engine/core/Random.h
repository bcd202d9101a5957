#pragma once
// The game's seeded random source. Integer ranges exclude the upper bound; float ranges
// include both bounds. The same seed gives the same sequence on every machine (the
// distributions are ours, not the standard library's, whose output differs between vendors).

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    /// The seed last given (the constructor's, or Seed's).
    uint64_t seed() const { return m_seed; }
    /// Next raw 64-bit value (xoshiro256**).
    uint64_t Next();
    /// [min, max); when max <= min the answer is min.
    int Range(int min, int max);
    /// [min, max], both bounds included.
    float Range(float min, float max);
    /// [0, 1].
    float Value();
    bool Chance(float probability) { return Value() < probability; }

    /// The process-wide source used by the game (seeded from --seed).
    static Random& Shared();

private:
    uint64_t m_s[4];
    uint64_t m_seed = 1;
};

}  // namespace engine
