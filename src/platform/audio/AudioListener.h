// AudioListener: puts the ears of the audio backend at this object (normally the camera) every frame.
#pragma once

#include "platform/scene/Component.h"

namespace rl {

class AudioListener : public Component {
public:
    void OnEnable() override;
    void LateUpdate(float dt) override;

private:
    void Place();
};

}  // namespace rl
