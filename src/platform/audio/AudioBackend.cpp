/*
 * Holds the two group volumes within 0 to 1 and chooses the backend for a run, falling back to
 * silence so that the caller always gets an object.
 */
#include "platform/audio/AudioBackend.h"

#include <algorithm>

#include "platform/audio/ClipBank.h"
#include "platform/audio/OpenALAudioBackend.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/log/Log.h"

namespace rl {

void AudioBackend::SetGroupVolumes(float effects, float music) {
    effectsVolume_ = std::clamp(effects, 0.0f, 1.0f);
    musicVolume_ = std::clamp(music, 0.0f, 1.0f);
    // Runs after both values are stored, so an override reads the new pair.
    OnGroupVolumes();
}

std::unique_ptr<AudioBackend> CreateAudioBackend(bool headless, std::shared_ptr<const ClipBank> clips) {
    if (!clips) clips = std::make_shared<const ClipBank>();
    if (!headless) {
        // The bank is not moved here, because the silent fallback below still needs it.
        if (auto device = OpenALAudioBackend::OpenDefault(clips)) return device;
        // A windowed game that stays silent says why, once; the game goes on.
        WriteErrorLine("sound off: no audio device");
    }
    return std::make_unique<SilentAudioBackend>(std::move(clips));
}

}  // namespace rl
