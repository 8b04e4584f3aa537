/*
 * Expands one 64-bit seed into four state words, steps them with NextU64, and maps its output onto
 * integer or float ranges. The callers share that state, so an extra or reordered draw changes
 * what later ones receive.
 */
#include "platform/random/Random.h"

namespace rl {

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
    uint64_t x = seed;
    // An all-zero state would stay zero forever; SplitMix gives four different words even for seed
    // 0.
    for (auto& s : s_) s = SplitMix(x);
}

// xoshiro256**
uint64_t Random::NextU64() {
    uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // Rejection sampling keeps the draw uniform.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    // limit is a multiple of span, so each remainder is equally likely; a rejected draw still
    // advances the state.
    do r = NextU64();
    while (r >= limit);
    return static_cast<int>(min + static_cast<int64_t>(r % span));
}

float Random::Range(float min, float maxInclusive) {
    // 24 random bits over [0, 1] inclusive of both ends.
    double u = static_cast<double>(NextU64() >> 40) / static_cast<double>((1ULL << 24) - 1);
    return static_cast<float>(min + (maxInclusive - min) * u);
}

}  // namespace rl
