// GameWin: fills the win screen when it first appears — the level won, its reward and the balance.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/time/Routine.h"

namespace rl {

class GameObject;
class Text;

class GameWin : public Component {
public:
    Ref<Text> rewardCoinText;
    Ref<Text> coinText;
    Ref<Text> killsText;  // optional: the enemies killed in the level
    Ref<Text> levelText;
    Ref<GameObject> coinEffect;  // shown one second after the screen

    // The screen starts hidden, so this runs when the win sequence first shows it: before the
    // reward is paid and the level number advanced.
    void Awake() override;

private:
    Routine ShowCoinEffect();
};

}  // namespace rl
