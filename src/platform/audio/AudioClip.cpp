/*
 * Scans for the largest absolute sample and divides it by 32767; a clip without samples gives 0.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cstdlib>

namespace rl {

float AudioClip::Peak() const {
    int peak = 0;
    for (int16_t s : samples_) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return static_cast<float>(peak) / 32767.0f;
}

}  // namespace rl
