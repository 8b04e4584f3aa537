// Stored progress: key formation and the weapon-slot list rules shared by the shop and the display.
#include <gtest/gtest.h>

#include "platform/store/SettingsStore.h"
#include "shop/StoreKeys.h"

using namespace rl;

TEST(StoreKeys, IndexedKeysHaveNoSeparatorOrPadding) {
    EXPECT_EQ(keys::Indexed("Gun", 3), "Gun3");
    EXPECT_EQ(keys::Indexed("GunEquip", 12), "GunEquip12");
    EXPECT_EQ(keys::Indexed("Slot", 0), "Slot0");
}

TEST(StoreKeys, SlotListSkipsEmptyKeysAndAppends) {
    struct Case {
        std::vector<std::pair<const char*, int>> stored;
        std::vector<int> expect;
    };
    for (const Case& c : {Case{{}, {0}},
                          Case{{{"Slot1", 0}, {"Slot2", 5}}, {0, 5}},
                          Case{{{"Slot0", 3}, {"Slot1", 1}, {"Slot3", 7}}, {3, 1, 7}},
                          Case{{{"Slot1", -2}}, {0, -2}}}) {
        SettingsStore store;
        for (auto& [k, v] : c.stored) store.SetInt(k, v);
        std::vector<int> list;
        LoadSlotData(store, list);
        EXPECT_EQ(list, c.expect);
    }
    // The list is not emptied first: a second load appends again.
    SettingsStore store;
    store.SetInt("Slot1", 4);
    std::vector<int> list{9};
    LoadSlotData(store, list);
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
