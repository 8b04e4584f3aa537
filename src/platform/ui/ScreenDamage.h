// ScreenDamage: flashes the screen's edge red for an integer amount of damage.
#pragma once

#include "platform/scene/Component.h"

namespace rl {

class ScreenDamage : public Component {
public:
    float fadeSeconds = 0.4f;

    void Flash(int amount);
    void Update(float dt) override;
    // Strength of the flash now, 0 when none shows (the renderer reads it).
    float intensity() const { return intensity_; }
    int lastAmount() const { return lastAmount_; }
    int flashCount() const { return flashCount_; }

private:
    float intensity_ = 0;
    int lastAmount_ = 0;
    int flashCount_ = 0;
};

}  // namespace rl
