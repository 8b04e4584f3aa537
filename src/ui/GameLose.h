// GameLose: fills the loss screen once per load of the game scene — the loss sound and the balance.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rl {

class Text;

class GameLose : public Component {
public:
    Ref<Text> coinText;
    Ref<Text> killsText;  // optional: the enemies killed in the level

    // Runs in the frame after the loss screen is first shown; a later loss in the same scene
    // shows the screen again without the sound and with this text.
    void Start() override;
};

}  // namespace rl
