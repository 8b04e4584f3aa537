// PlayerReloadBar: the circle that fills while the player's gun gets ready to fire.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rl {

class Image;

class PlayerReloadBar : public Component {
public:
    Ref<Image> cirBar;

    // How far the next shot has come, 0 to 1.
    void UpdateCirBar(float value);
};

}  // namespace rl
