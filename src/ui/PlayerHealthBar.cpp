#include "ui/PlayerHealthBar.h"

#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"

namespace rl {

void PlayerHealthBar::UpdateHat(float value) { greenBar->fillAmount = value; }

void PlayerHealthBar::UpdateShied(float value) { redBar->fillAmount = value; }

RL_REGISTER_COMPONENT(PlayerHealthBar) {
    t.Field("greenBar", &PlayerHealthBar::greenBar).Field("redBar", &PlayerHealthBar::redBar).Field("hatIcon", &PlayerHealthBar::hatIcon);
}

}  // namespace rl
