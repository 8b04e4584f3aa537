// LevelTally: the figures of the level being played for the end screens — the enemies killed
// (soldiers and armed cars, by any means) and the coins gained since the level began.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rl {

class BaseHealth;
class Scene;

class LevelTally : public Component {
public:
    void Start() override;
    void Update(float dt) override;

    int kills() const { return kills_; }
    // The stored balance now less the balance when the level began.
    int coinsGained() const;

    // The scene's tally, or nullptr.
    static LevelTally* Find(Scene& scene);

private:
    void Count(BaseHealth& health);

    int kills_ = 0;
    int startCoins_ = 0;
    // The dead already counted; a dead enemy stays a few seconds before he goes.
    std::vector<Ref<BaseHealth>> counted_;
};

}  // namespace rl
