/*
 * Copies the reload progress to the ring's fill and, where a label is set, picks its word and
 * colour to match.
 */
#include "ui/PlayerReloadBar.h"

#include "platform/resources/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rl {

void PlayerReloadBar::UpdateCirBar(float value) {
    cirBar->fillAmount = value;
    if (Text* t = label.Get()) {
        // 0.99 still reads busyText in amber; 1 and above read readyText in green.
        const bool ready = value >= 1;
        t->text = ready ? readyText : busyText;
        t->color = ready ? Color{0.45f, 1, 0.45f, 1} : Color{1, 0.8f, 0.3f, 1};
    }
}

RL_REGISTER_COMPONENT(PlayerReloadBar) {
    t.Field("cirBar", &PlayerReloadBar::cirBar)
        .Field("label", &PlayerReloadBar::label).Optional()
        .Field("busyText", &PlayerReloadBar::busyText)
        .Field("readyText", &PlayerReloadBar::readyText);
}

}  // namespace rl
