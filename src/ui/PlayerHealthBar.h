// PlayerHealthBar: the soldier's helmet (green) and shield (red) bars with the helmet icon.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rl {

class Image;
class GameObject;

class PlayerHealthBar : public Component {
public:
    Ref<Image> greenBar;
    Ref<Image> redBar;
    Ref<GameObject> hatIcon;
};

}  // namespace rl
