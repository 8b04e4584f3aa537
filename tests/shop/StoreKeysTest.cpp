// Stored progress: key formation and the weapon-slot list rules shared by the shop and the display.
#include <gtest/gtest.h>

#include <climits>

#include "platform/scene/Object.h"
#include "platform/store/SettingsStore.h"
#include "shop/StoreKeys.h"

using namespace rl;

TEST(StoreKeys, IndexedKeysHaveNoSeparatorOrPadding) {
    EXPECT_EQ(keys::Indexed("Gun", 3), "Gun3");
    EXPECT_EQ(keys::Indexed("GunEquip", 12), "GunEquip12");
    EXPECT_EQ(keys::Indexed("Slot", 0), "Slot0");
    // A negative number names no key: a fault, not "Gun0".
    EXPECT_THROW(keys::Indexed("Gun", -1), DataFault);
    EXPECT_THROW(keys::Indexed("Slot", INT_MIN), DataFault);
}

TEST(StoreKeys, SlotListSkipsEmptyKeysAndAppends) {
    // A catalogue of guns 0 to 7; any other stored number is an empty slot.
    const IsGun isGun = [](int gun) { return gun >= 0 && gun < 8; };
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> stored;
        std::vector<int> expect;
    };
    for (const Case& c : {Case{"empty store", {}, {0}},
                          Case{"gap", {{"Slot1", 0}, {"Slot2", 5}}, {0, 5}},
                          Case{"valid", {{"Slot0", 3}, {"Slot1", 1}, {"Slot3", 7}}, {3, 1, 7}},
                          Case{"negative", {{"Slot1", -2}, {"Slot2", 4}}, {0, 4}},
                          Case{"lowest", {{"Slot1", INT_MIN}}, {0}},
                          Case{"past the list", {{"Slot1", 8}, {"Slot3", 2}}, {0, 2}},
                          Case{"first slot negative", {{"Slot0", -1}, {"Slot1", 4}}, {0, 4}},
                          Case{"first slot past the list", {{"Slot0", INT_MAX}}, {0}}}) {
        SCOPED_TRACE(c.name);
        SettingsStore store;
        for (auto& [k, v] : c.stored) store.SetInt(k, v);
        std::vector<int> list;
        LoadSlotData(store, list, isGun);
        EXPECT_EQ(list, c.expect);
    }
    // The list is not emptied first: a second load appends again.
    SettingsStore store;
    store.SetInt("Slot1", 4);
    std::vector<int> list{9};
    LoadSlotData(store, list, isGun);
    EXPECT_EQ(list, (std::vector<int>{9, 0, 4}));
}

TEST(StoreKeys, SaveSlotWritesOnlyTheListLength) {
    SettingsStore store;
    store.SetInt("Slot3", 6);
    SaveSlot(store, {0, 2});
    EXPECT_EQ(store.GetInt("Slot0"), 0);
    EXPECT_EQ(store.GetInt("Slot1"), 2);
    EXPECT_EQ(store.GetInt("Slot3"), 6);
    EXPECT_FALSE(store.HasKey("Slot2"));
}

TEST(StoreKeys, SaturatingArithmetic) {
    EXPECT_EQ(SaturatingAdd(2147483000, 1000), 2147483647);
    EXPECT_EQ(SaturatingAdd(-5, 3), -2);
    EXPECT_EQ(SaturatingMul(1000000000, 5), 2147483647);
    EXPECT_EQ(SaturatingMul(150, 5), 750);
}
