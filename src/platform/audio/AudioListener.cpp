#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioBackend.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/Scene.h"

namespace rl {

RL_REGISTER_COMPONENT(AudioListener) {}

void AudioListener::OnEnable() { Place(); }

// After every Update, so the camera has moved for this frame.
void AudioListener::LateUpdate(float /*dt*/) { Place(); }

void AudioListener::Place() {
    if (AudioBackend* audio = scene().services().audio) audio->SetListener(transform().position(), transform().rotation());
}

}  // namespace rl
