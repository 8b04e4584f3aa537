/*
 * Both bars go through Wear, which compares the new value with the fill still shown to tell a loss
 * from a refill.
 */
#include "ui/PlayerHealthBar.h"

#include "platform/audio/AudioSource.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"

namespace rl {

void PlayerHealthBar::Wear(Image& bar, float value) {
    // Must run before the fill is overwritten: 0.8 to 0.5 sounds, while 0.5 to 1 or an unchanged
    // value does not.
    if (value < bar.fillAmount && !hitSound.empty()) PlayClipFlat(scene(), hitSound);
    bar.fillAmount = value;
}

void PlayerHealthBar::UpdateHat(float value) { Wear(*greenBar, value); }

void PlayerHealthBar::UpdateShied(float value) { Wear(*redBar, value); }

RL_REGISTER_COMPONENT(PlayerHealthBar) {
    t.Field("greenBar", &PlayerHealthBar::greenBar)
        .Field("redBar", &PlayerHealthBar::redBar)
        .Field("hatIcon", &PlayerHealthBar::hatIcon)
        .Field("hitSound", &PlayerHealthBar::hitSound);
}

}  // namespace rl
