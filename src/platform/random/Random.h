// Random: the one seeded engine of a run, so that a seed reproduces a run exactly.
// The distributions are written out here (not std::uniform_*), so results match on every library.
#pragma once

#include <cstdint>

namespace rl {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    // Integer from [min, maxExclusive); returns min when the range is empty.
    int Range(int min, int maxExclusive);
    // Float from [min, maxInclusive].
    float Range(float min, float maxInclusive);
    uint64_t NextU64();

private:
    uint64_t s_[4];
};

}  // namespace rl
