// Rope: the rope a helicopter lowers its soldiers on — a vertical line of segments hanging from the rope's own position.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace rl {

class Rope : public Component {
public:
    static constexpr float kSpacing = 0.75f;

    std::vector<Ref<Transform>> ts;  // the segments, top first

    // Shows the segments and hangs them one below the other.
    void StartGen();
    void Hide();
};

}  // namespace rl
