#include "shop/ShopMenu.h"

#include <algorithm>

#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shop/StoreKeys.h"

namespace rl {

void ShopMenu::Awake() {
    SettingsStore& store = Store();
    if (store.GetInt(keys::kCoin) == 0) store.SetInt(keys::kCoin, kFirstRunCoins);
    currentGunIndex = 0;
    LoadSupply();
    LoadShopUI();
    UpdateCoinText();
    SelectGun(0);
    UpdateGunSlotText();
}

void ShopMenu::SelectGun(int index) {
    ShopItem& chosen = At(itemList, index);
    for (ShopItem& item : itemList) item.selectObject->SetActive(false);
    currentGunIndex = index;
    chosen.selectObject->SetActive(true);
    const SettingsStore& store = Store();
    if (chosen.Unlock(store) == 1) {
        ShowEquipButton(true);
        SetEquipText(chosen.Equip(store) != 0);
    } else {
        ShowEquipButton(false);
        priceText->text = std::to_string(chosen.price);
    }
    // The default gun is always presented as owned and equipped.
    if (currentGunIndex == 0) {
        ShowEquipButton(true);
        SetEquipText(true);
    }
}

void ShopMenu::UnlockGun() {
    SettingsStore& store = Store();
    ShopItem& item = At(itemList, currentGunIndex);
    int balance = store.GetInt(keys::kCoin);
    if (balance < item.price) return;
    // Payment and ownership are stored together, so no kill can take the coins without the gun.
    SettingsStore::Batch purchase(store);
    store.SetInt(keys::kCoin, balance - item.price);
    UpdateCoinText();
    item.SetUnlock(store, 1);
    ShowEquipButton(true);
    SetEquipText(item.Equip(store) != 0);
}

void ShopMenu::EquipGun() {
    // The default gun holds the first slot and cannot be taken out, whatever its stored mark says.
    if (currentGunIndex == 0) return;
    SettingsStore& store = Store();
    ShopItem& item = At(itemList, currentGunIndex);
    // The mark and the slot keys are one write: a stored list never disagrees with the marks.
    SettingsStore::Batch equip(store);
    ShowEquipButton(true);
    if (item.Equip(store) != 0) {
        item.SetEquip(store, 0);
        SetEquipText(false);
        auto it = std::find(gunSlotData.begin(), gunSlotData.end(), item.index);
        if (it != gunSlotData.end()) gunSlotData.erase(it);
        // Free the slot keys past the shortened list. In a compact store that is the last used key
        // alone; a store with gaps ("Slot1" 0, "Slot2" 5) must not keep the gun in a later key.
        for (int k = static_cast<int>(gunSlotData.size()); k < kSlotCount; ++k) {
            std::string key = keys::Indexed(keys::kSlotPrefix, k);
            if (store.GetInt(key) != 0) store.SetInt(key, 0);
        }
    } else if (CheckRemainSlotGun() > 0) {
        item.SetEquip(store, 1);
        SetEquipText(true);
        gunSlotData.push_back(item.index);
    }
    UpdateGunSlotText();
    SaveSlot();
}

void ShopMenu::ForceEquip() {
    // As in EquipGun, the default gun's slot is not touched.
    if (currentGunIndex == 0) return;
    SettingsStore& store = Store();
    ShopItem& item = At(itemList, currentGunIndex);
    ShowEquipButton(true);
    if (item.Equip(store) != 0) {
        item.SetEquip(store, 1);
        SetEquipText(true);
    } else if (CheckRemainSlotGun() > 0) {
        item.SetEquip(store, 1);
        SetEquipText(true);
        gunSlotData.push_back(item.index);
    }
    UpdateGunSlotText();
}

void ShopMenu::LoadSupply() { LoadSlotData(); }

void ShopMenu::LoadShopUI() {
    for (size_t i = 0; i < itemList.size(); ++i) itemList[i].icon->sprite = At(gunIconList, static_cast<long long>(i));
}

void ShopMenu::UpdateCoinText() { coinText->text = std::to_string(Store().GetInt(keys::kCoin)); }

int ShopMenu::CheckRemainSlotGun() const { return kSlotCount - static_cast<int>(gunSlotData.size()); }

void ShopMenu::UpdateGunSlotText() { slotText->text = std::to_string(kSlotCount - CheckRemainSlotGun()) + "/4"; }

void ShopMenu::LoadSlotData() {
    // Only numbers of guns on offer count; anything else in the store is an empty slot.
    rl::LoadSlotData(Store(), gunSlotData, [this](int gun) {
        return std::any_of(itemList.begin(), itemList.end(), [gun](const ShopItem& item) { return item.index == gun; });
    });
}

void ShopMenu::SaveSlot() { rl::SaveSlot(Store(), gunSlotData); }

SettingsStore& ShopMenu::Store() const {
    SettingsStore* store = scene().services().store;
    if (!store) throw DataFault("no settings store");
    return *store;
}

void ShopMenu::ShowEquipButton(bool owned) {
    unlockBtn->SetActive(!owned);
    equipBtn->SetActive(owned);
}

void ShopMenu::SetEquipText(bool equipped) { equipText->text = equipped ? "EQUIPED" : "EQUIP"; }

RL_REGISTER_COMPONENT(ShopMenu) {
    t.Field("equipBtn", &ShopMenu::equipBtn)
        .Field("unlockBtn", &ShopMenu::unlockBtn)
        .Field("itemList", &ShopMenu::itemList)
        .Field("gunIconList", &ShopMenu::gunIconList)
        .Field("priceText", &ShopMenu::priceText)
        .Field("coinText", &ShopMenu::coinText)
        .Field("equipText", &ShopMenu::equipText)
        .Field("slotText", &ShopMenu::slotText)
        .Op("SelectGun", &ShopMenu::SelectGun)
        .Op("UnlockGun", &ShopMenu::UnlockGun)
        .Op("EquipGun", &ShopMenu::EquipGun)
        .Op("ForceEquip", &ShopMenu::ForceEquip)
        .Op("UpdateCoinText", &ShopMenu::UpdateCoinText)
        .Op("UpdateGunSlotText", &ShopMenu::UpdateGunSlotText)
        .Rule([](ShopMenu& s, LoadContext& ctx) {
            if (s.itemList.empty()) {
                ctx.field = "itemList";
                ctx.Fail("the shop needs at least the default gun");
            }
            if (s.gunIconList.size() < s.itemList.size()) {
                ctx.field = "gunIconList";
                ctx.Fail("needs an icon for every item of itemList");
            }
            for (size_t i = 0; i < s.itemList.size(); ++i) {
                ctx.field = "itemList[" + std::to_string(i) + "]";
                if (s.itemList[i].index < 0) ctx.Fail("index must not be negative");
                if (s.itemList[i].price < 0) ctx.Fail("price must not be negative");
            }
            if (s.itemList[0].index != 0) {
                ctx.field = "itemList[0].index";
                ctx.Fail("the default gun (the first item) must be gun 0");
            }
        });
}

}  // namespace rl
