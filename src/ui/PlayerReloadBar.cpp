#include "ui/PlayerReloadBar.h"

#include "platform/resources/TypeRegistry.h"
#include "platform/ui/Image.h"

namespace rl {

void PlayerReloadBar::UpdateCirBar(float value) { cirBar->fillAmount = value; }

RL_REGISTER_COMPONENT(PlayerReloadBar) { t.Field("cirBar", &PlayerReloadBar::cirBar); }

}  // namespace rl
