// AudioSystem: the scene's link to the audio backend; passes the frame time on so headless voices end on schedule.
#pragma once

#include "platform/scene/Scene.h"

namespace rl {

class AudioSystem : public SceneSystem {
public:
    explicit AudioSystem(Scene& scene) : scene_(scene) {}
    void EarlyStage(float dt) override;

private:
    Scene& scene_;
};

}  // namespace rl
