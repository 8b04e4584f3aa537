#include "platform/audio/AudioBackend.h"

#include "platform/audio/ClipBank.h"
#include "platform/audio/OpenALAudioBackend.h"
#include "platform/audio/SilentAudioBackend.h"

namespace rl {

std::unique_ptr<AudioBackend> CreateAudioBackend(bool headless, std::shared_ptr<const ClipBank> clips) {
    if (!clips) clips = std::make_shared<const ClipBank>();
    if (!headless)
        if (auto device = OpenALAudioBackend::OpenDefault(clips)) return device;
    return std::make_unique<SilentAudioBackend>(std::move(clips));
}

}  // namespace rl
