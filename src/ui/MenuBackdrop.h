// MenuBackdrop: the landscape behind the main menu — a level theme's sky, light and terrain,
// seen from a camera that turns slowly on the spot.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace rl {

class MenuBackdrop : public Component {
public:
    std::string theme = "forest";   // a file under themes/
    float turnDegreesPerSecond = 2;  // heading change of the camera (this object)
    float pitchDegrees = 6;          // looking a little down at the land

    void Start() override;
    void Update(float dt) override;

private:
    float heading_ = 0;
};

}  // namespace rl
