#include "presentation/AudioManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/resources/TypeRegistry.h"

namespace rl {

Ref<AudioManager> AudioManager::instance;

RL_REGISTER_COMPONENT(AudioManager) {
    t.Field("bombAudio", &AudioManager::bombAudio)
        .Field("carBomb", &AudioManager::carBomb)
        .Field("vitory", &AudioManager::vitory)
        .Field("lose", &AudioManager::lose)
        .Field("supply", &AudioManager::supply)
        .Field("gunAudio", &AudioManager::gunAudio);
}

}  // namespace rl
