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

// Hand-edited slot values: a number that names no gun (negative, past the six guns of the
// soldier's list) is an empty slot, so the stop still arms a gun and opens its fight.
TEST(WeaponBar, StoredNumbersThatNameNoGunAreEmptySlots) {
    struct Case {
        const char* name;
        const char* store;
        std::vector<std::string> icons;  // of the slots shown, left to right
        int armed;
    };
    for (const Case& c : {Case{"minus one", R"({"Slot1": -1})", {"gun0"}, 0},
                          Case{"lowest", R"({"Slot1": -2147483648})", {"gun0"}, 0},
                          Case{"past the list", R"({"Slot1": 6})", {"gun0"}, 0},
                          Case{"valid", R"({"Slot1": 4, "Slot2": 2})", {"gun4", "gun2", "gun0"}, 4},
                          Case{"gap", R"({"Slot1": 0, "Slot2": 5})", {"gun0", "gun5"}, 0},
                          Case{"negative then valid", R"({"Slot1": -1, "Slot2": 5})", {"gun0", "gun5"}, 0},
                          Case{"valid then negative", R"({"Slot1": 3, "Slot2": -7, "Slot3": 2})", {"gun3", "gun0", "gun2"}, 3},
                          Case{"first slot negative", R"({"Slot0": -5, "Slot1": 1})", {"gun1", "gun0"}, 1}}) {
        SCOPED_TRACE(c.name);
        FightFixture f;
        f.WriteStore(c.store);
        f.StartLevel({}, {}, "1 call GameManager.TapToPlay\n");
        f.Run(10);
        EXPECT_EQ(f.game().currentGameState, GameManager::GAME_STATE::COVER) << "the stop opened its fight";
        auto& slots = f.game().uiManager->gameMenu->weaponSlotList;
        std::vector<std::string> icons;
        for (auto& slot : slots)
            if (slot.item->activeSelf()) {
                EXPECT_TRUE(slot.icon->gameObject().activeSelf());
                icons.push_back(slot.icon->sprite);
            }
        EXPECT_EQ(icons, c.icons);
        ASSERT_TRUE(f.game().player->shootController->currentWeapon);
        EXPECT_EQ(f.game().player->shootController->currentWeapon->weaponID, c.armed);
    }
}
