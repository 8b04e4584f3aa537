// LevelTally: the enemies killed in the level being played (soldiers and armed cars, by any
// means), for the end screens.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rl {

class BaseHealth;
class Scene;

class LevelTally : public Component {
public:
    void Update(float dt) override;

    int kills() const { return kills_; }

    // The scene's tally, or nullptr.
    static LevelTally* Find(Scene& scene);

private:
    void Count(BaseHealth& health);

    int kills_ = 0;
    // The dead already counted; a dead enemy stays a few seconds before he goes.
    std::vector<Ref<BaseHealth>> counted_;
};

}  // namespace rl
