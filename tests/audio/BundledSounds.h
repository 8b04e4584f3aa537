// The bundled sound recipes as a bank, loaded once for the audio tests.
#pragma once

#include <memory>

#include "platform/audio/ClipBank.h"

namespace rl::test {

inline std::shared_ptr<const ClipBank> BundledSounds() {
    static const std::shared_ptr<const ClipBank> bank = ClipBank::LoadFolder(RIDGELINE_SOURCE_RESOURCES, "sounds");
    return bank;
}

}  // namespace rl::test
