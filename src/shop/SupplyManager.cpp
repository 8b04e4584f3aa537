/*
 * Copies four weapon slots and two supply marks from the settings store into fields, or fills them
 * with fixed values without touching the store. The load-time rule provides the four entries both
 * operations index.
 */
#include "shop/SupplyManager.h"

#include "platform/resources/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "shop/StoreKeys.h"

namespace rl {

void SupplyManager::LoadSupply() {
    SettingsStore* store = scene().services().store;
    // Checked before the first assignment, so a missing store leaves the earlier slots and marks
    // unchanged.
    if (!store) throw DataFault("no settings store");
    for (int i = 0; i < 4; ++i) At(slot, i) = store->GetInt(keys::Indexed(keys::kSlotPrefix, i + 1));
    hasShied = store->GetInt(keys::kShield);
    hasHat = store->GetInt(keys::kHat);
}

void SupplyManager::UnlockAll() {
    for (int i = 0; i < 4; ++i) At(slot, i) = i;
    hasShied = 1;
    hasHat = 1;
}

RL_REGISTER_COMPONENT(SupplyManager) {
    t.Field("slot", &SupplyManager::slot)
        .Field("hasShied", &SupplyManager::hasShied)
        .Field("hasHat", &SupplyManager::hasHat)
        .Op("LoadSupply", &SupplyManager::LoadSupply)
        .Op("UnlockAll", &SupplyManager::UnlockAll)
        .Rule([](SupplyManager& s, LoadContext& ctx) {
            // Extra entries are accepted; neither operation touches them.
            if (s.slot.size() < 4) {
                ctx.field = "slot";
                ctx.Fail("needs at least 4 entries");
            }
        });
}

}  // namespace rl
