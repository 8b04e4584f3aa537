// ShopMenu: the gun shop screen — buy guns with coins and choose which go into the four weapon slots.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "shop/ShopItem.h"

namespace rl {

class GameObject;
class SettingsStore;
class Text;

class ShopMenu : public Component {
public:
    static constexpr int kSlotCount = 4;
    static constexpr int kFirstRunCoins = 1000000;

    Ref<GameObject> equipBtn;   // shown for a gun that is owned
    Ref<GameObject> unlockBtn;  // shown for a gun that is not
    std::vector<ShopItem> itemList;         // display order; position 0 is the default gun
    std::vector<std::string> gunIconList;   // sprite names, one per item at least
    int currentGunIndex = 0;                // position in itemList of the selected gun
    std::vector<int> gunSlotData;           // gun numbers in slot order
    Ref<Text> priceText;
    Ref<Text> coinText;
    Ref<Text> equipText;
    Ref<Text> slotText;

    // Created when the shop screen is first shown: the first-run coin grant, the stored slot
    // list, the icons and texts, and the default gun selected.
    void Awake() override;

    // --- handlers of the shop's controls ---
    void SelectGun(int index);
    // Buys the selected gun if the balance covers its price; buying does not equip it.
    void UnlockGun();
    // Equips the selected gun while a slot is free, or unequips it, and saves the slot list.
    void EquipGun();
    // Marks the selected gun equipped without saving the slot list.
    void ForceEquip();

    void LoadSupply();
    void LoadShopUI();
    void UpdateCoinText();
    int CheckRemainSlotGun() const;
    void UpdateGunSlotText();
    void LoadSlotData();
    void SaveSlot();

private:
    SettingsStore& Store() const;
    void ShowEquipButton(bool owned);
    void SetEquipText(bool equipped);
};

}  // namespace rl
