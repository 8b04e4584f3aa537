// The weapon bar: built from the stored slots at every stop, and a slot equips the gun it shows.
#include <gtest/gtest.h>

#include "enemies/FightFixture.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "player/ShootController.h"
#include "player/WeaponPlayer.h"
#include "shop/SupplyManager.h"
#include "ui/GameMenu.h"
#include "ui/UIManager.h"

using namespace rl;
using namespace rl::test;

TEST(WeaponBar, SlotsShowTheStoredGunsAndEquipThem) {
    FightFixture f;
    f.WriteStore(R"({"Slot1": 4, "Slot2": 2, "Guide": 1})");
    f.StartLevel({}, {}, "1 call GameManager.TapToPlay\n");
    f.Run(10);  // the stop is where the player stands: he arrives at once
    ASSERT_EQ(f.game().currentGameState, GameManager::GAME_STATE::COVER);
    GameMenu& menu = *f.game().uiManager->gameMenu;
    auto& slots = menu.weaponSlotList;
    ASSERT_EQ(slots.size(), 4u);
    std::vector<std::string> icons;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(slots[i].item->activeSelf());
        icons.push_back(slots[i].icon->sprite);
    }
    EXPECT_EQ(icons, (std::vector<std::string>{"gun4", "gun2", "gun0"}));
    EXPECT_FALSE(slots[3].item->activeSelf());
    ShootController& gun = *f.game().player->shootController;
    EXPECT_EQ(gun.currentWeapon->weaponID, 4);  // slot 0 was selected at the stop
    menu.SelectWeapon(1);
    EXPECT_EQ(gun.currentWeapon->weaponID, 2);
    EXPECT_TRUE(slots[1].selectedObj->activeSelf());
    EXPECT_FALSE(slots[0].selectedObj->activeSelf());

    // The next stop rebuilds the bar from the store: no stale or repeated guns.
    f.runner->store().SetInt("Slot1", 0);
    f.runner->store().SetInt("Slot2", 0);
    f.game().supplyManager->LoadSupply();
    menu.LoadWeaponSupply();
    EXPECT_EQ(menu.gunSlotData.size(), 1u);
    EXPECT_TRUE(slots[0].item->activeSelf());
    EXPECT_EQ(slots[0].icon->sprite, "gun0");
    EXPECT_FALSE(slots[1].item->activeSelf());
    EXPECT_FALSE(slots[2].item->activeSelf());
}
