// PlayerHealthBar: the soldier's helmet (green) and shield (red) bars with the helmet icon.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rl {

class Image;
class GameObject;

class PlayerHealthBar : public Component {
public:
    Ref<Image> greenBar;
    Ref<Image> redBar;
    // The helmet icon's object, shown while a helmet is owned.
    Ref<GameObject> hatIcon;
    // Heard when a hit wears the helmet or the shield down; empty: silent.
    std::string hitSound;

    // The helmet's remaining protection, 0 to 1.
    void UpdateHat(float value);
    // The shield's remaining protection, 0 to 1.
    void UpdateShied(float value);

private:
    void Wear(Image& bar, float value);
};

}  // namespace rl
