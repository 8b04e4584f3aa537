#include "ui/PlayerHealthBar.h"

#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"

namespace rl {

RL_REGISTER_COMPONENT(PlayerHealthBar) {
    t.Field("greenBar", &PlayerHealthBar::greenBar).Field("redBar", &PlayerHealthBar::redBar).Field("hatIcon", &PlayerHealthBar::hatIcon);
}

}  // namespace rl
