/*
 * Draws pseudo-random numbers from four 64-bit state words that Seed fills and Next steps. Value
 * and the ranges are built on Next, so the order of calls decides what later calls return. An
 * integer range with max <= min returns early and leaves the state untouched.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
    m_seed = seed;
    // SplitMix advances the local seed by reference, so m_seed has to be stored first.
    for (auto& s : m_s) s = SplitMix(seed);
}

uint64_t Random::Next() {
    uint64_t result = Rotl(m_s[1] * 5, 7) * 9;
    // Taken before m_s[1] is overwritten below.
    uint64_t t = m_s[1] << 17;
    m_s[2] ^= m_s[0];
    m_s[3] ^= m_s[1];
    m_s[1] ^= m_s[2];
    m_s[0] ^= m_s[3];
    m_s[2] ^= t;
    m_s[3] = Rotl(m_s[3], 45);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Multiply-shift keeps the draw unbiased enough for game use without a rejection loop.
    uint64_t r = static_cast<uint64_t>((static_cast<unsigned __int128>(Next()) * span) >> 64);
    // Range(3, 7) has span 4, so r is 0 to 3 and the result 3 to 6.
    return static_cast<int>(min + static_cast<int64_t>(r));
}

float Random::Value() {
    // 24 random bits over [0, 2^24] so both ends are reachable.
    uint64_t r = Next() % ((1ULL << 24) + 1);
    return static_cast<float>(r) / static_cast<float>(1 << 24);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Random& Random::Shared() {
    static Random shared(1);
    return shared;
}

}  // namespace engine
