/*
 * Shows and hides a rope's segments as game objects, laying them out afresh each time they are
 * shown.
 */
#include "level/Rope.h"

#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"

namespace rl {

void Rope::StartGen() {
    for (auto& s : ts) s->gameObject().SetActive(true);
    Vec3 top = transform().position();
    // From a height of 10 the segments land at 10, 9.25 and 8.5.
    for (size_t i = 0; i < ts.size(); ++i) ts[i]->SetPosition({top.x, top.y - kSpacing * static_cast<float>(i), top.z});
}

void Rope::Hide() {
    for (auto& s : ts) s->gameObject().SetActive(false);
}

RL_REGISTER_COMPONENT(Rope) {
    t.Field("ts", &Rope::ts).Op("StartGen", &Rope::StartGen).Op("Hide", &Rope::Hide);
}

}  // namespace rl
