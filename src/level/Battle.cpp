#include "level/Battle.h"

#include "platform/scene/Scene.h"

namespace rl {

namespace {
// The scene's slot for its battle; a system of its own so that each scene holds its own one.
struct BattleSlot : SceneSystem {
    explicit BattleSlot(Scene&) {}
    Battle* battle = nullptr;
};
}  // namespace

void Battle::Register(Scene& scene, Battle& battle) { scene.System<BattleSlot>().battle = &battle; }

void Battle::Unregister(Scene& scene, const Battle& battle) {
    BattleSlot* slot = scene.FindSystem<BattleSlot>();
    if (slot && slot->battle == &battle) slot->battle = nullptr;
}

Battle* Battle::Find(Scene& scene) {
    BattleSlot* slot = scene.FindSystem<BattleSlot>();
    return slot ? slot->battle : nullptr;
}

Battle& Battle::Of(Scene& scene) {
    Battle* battle = Find(scene);
    if (!battle) throw DataFault("no battle in this scene");
    return *battle;
}

}  // namespace rl
