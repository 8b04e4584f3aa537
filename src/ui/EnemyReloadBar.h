// EnemyReloadBar: the circle over a soldier that fills while he reloads and hides itself when full.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rl {

class Image;

class EnemyReloadBar : public Component {
public:
    Ref<Image> redCir;

    // Starts a reload of `time` seconds from empty.
    void Init(float time);
    void Update(float dt) override;

    double timer() const { return timer_; }
    float timerMax() const { return timerMax_; }

private:
    float timerMax_ = 0;
    double timer_ = 0;
};

}  // namespace rl
