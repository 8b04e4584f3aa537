/*
 * Passes the scene's frame time on to its audio backend, if any.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioBackend.h"

namespace rl {

void AudioSystem::EarlyStage(float dt) {
    if (AudioBackend* audio = scene_.services().audio) audio->Advance(dt);
}

}  // namespace rl
