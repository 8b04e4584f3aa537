/*
 * Keeps a gun's bought and equipped marks in the settings store alone. Both kinds of key are built
 * from the index, so items with equal indices share their marks and a negative index throws
 * DataFault.
 */
#include "shop/ShopItem.h"

#include "platform/store/SettingsStore.h"
#include "shop/StoreKeys.h"

namespace rl {

int ShopItem::Unlock(const SettingsStore& store) const { return store.GetInt(keys::Indexed(keys::kGunPrefix, index)); }

void ShopItem::SetUnlock(SettingsStore& store, int value) const { store.SetInt(keys::Indexed(keys::kGunPrefix, index), value); }

int ShopItem::Equip(const SettingsStore& store) const { return store.GetInt(keys::Indexed(keys::kGunEquipPrefix, index)); }

void ShopItem::SetEquip(SettingsStore& store, int value) const {
    store.SetInt(keys::Indexed(keys::kGunEquipPrefix, index), value);
}

}  // namespace rl
