// AudioManager: the game's sound sources in one place, reached through its instance.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rl {

class AudioSource;

class AudioManager : public Component {
public:
    static Ref<AudioManager> instance;
    Ref<AudioSource> bombAudio;
    Ref<AudioSource> carBomb;
    Ref<AudioSource> vitory;
    Ref<AudioSource> lose;
    Ref<AudioSource> supply;
    std::vector<Ref<AudioSource>> gunAudio;

    void Awake() override { instance = this; }
};

}  // namespace rl
