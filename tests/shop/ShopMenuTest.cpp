// The gun shop on a small hand-built screen: the first-run grant, buying, equipping into the four
// slots and what reaches the store.
#include <gtest/gtest.h>

#include <memory>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shop/ShopMenu.h"
#include "support/TempDir.h"

using namespace rl;

namespace {

// A shop of eight guns numbered 0..7 priced 100 × number, on a screen that starts hidden, over a
// store on disk.
struct ShopFixture {
    // Members are destroyed in reverse order: the scene, which was given a pointer to the store,
    // goes first, then the store, and the folder holding its file last.
    test::TempDir dir;
    SettingsStore store{dir.path() / "settings.json"};
    std::unique_ptr<Scene> scene;
    GameObject* screen = nullptr;
    ShopMenu* shop = nullptr;

    // The values are stored before the scene exists, and a test may add more keys until Open(),
    // because the shop reads its balance and slots on opening.
    explicit ShopFixture(SettingsStore::Values stored = {}) {
        for (auto& [k, v] : stored) store.SetInt(k, v);
        Services services;
        services.store = &store;
        scene = std::make_unique<Scene>(services);
        screen = scene->CreateObject("Shop");
        // Hidden before the shop component is added, so that the shop does not start while its
        // buttons, texts and item list are still unset.
        screen->SetActive(false);
        auto text = [&](const char* name) { return scene->CreateObject(name, screen)->AddComponent<Text>(); };
        shop = screen->AddComponent<ShopMenu>();
        shop->equipBtn = scene->CreateObject("EquipButton", screen);
        shop->unlockBtn = scene->CreateObject("UnlockButton", screen);
        for (int i = 0; i < 8; ++i) {
            GameObject* item = scene->CreateObject("Gun" + std::to_string(i), screen);
            ShopItem si;
            si.selectObject = scene->CreateObject("Select", item);
            si.icon = scene->CreateObject("Icon", item)->AddComponent<Image>();
            // Gun 3 costs 300 and gun 0 nothing. Position and index coincide, so the tests can use
            // one number for the list place, the Gun key and the slot value.
            si.price = 100 * i;
            si.index = i;
            shop->itemList.push_back(si);
            shop->gunIconList.push_back("gun" + std::to_string(i));
        }
        shop->priceText = text("PriceText");
        shop->coinText = text("CoinText");
        shop->equipText = text("EquipText");
        shop->slotText = text("SlotText");
    }
    // Shows the screen: the shop is created now.
    void Open() {
        scene->WakeSubtree(*screen);
        screen->SetActive(true);
    }
    // EquipGun acts on the selected gun and toggles it: a gun already equipped is taken out, gun 0
    // excepted.
    void Equip(int position) {
        shop->SelectGun(position);
        shop->EquipGun();
    }
    // A missing key reads as 0, the same as a cleared slot, so a test that must tell the two apart
    // asks HasKey instead.
    std::vector<int> Slots() const {
        return {store.GetInt("Slot0"), store.GetInt("Slot1"), store.GetInt("Slot2"), store.GetInt("Slot3")};
    }
    bool UnlockShown() const { return shop->unlockBtn->activeSelf(); }
    bool EquipShown() const { return shop->equipBtn->activeSelf(); }
    // Gives -1 both when no highlight is on and when several are, so a match with a position also
    // proves that the previous highlight was switched off.
    int Selected() const {
        int n = 0, which = -1;
        for (size_t i = 0; i < shop->itemList.size(); ++i)
            if (shop->itemList[i].selectObject->activeSelf()) {
                ++n;
                which = static_cast<int>(i);
            }
        return n == 1 ? which : -1;
    }
};

// The default of 50 coins is not zero, which keeps the grant away, and is below the 100 of the
// cheapest gun with a price. Gun 0 needs no entry: the shop treats it as owned without a key.
SettingsStore::Values Owned(std::initializer_list<int> guns, int coins = 50) {
    SettingsStore::Values v{{"Coin", coins}};
    for (int g : guns) v["Gun" + std::to_string(g)] = 1;
    return v;
}

}  // namespace

TEST(ShopMenu, FreshStoreOpensWithTheGrantAndTheDefaultGunEquipped) {
    ShopFixture f;
    f.Open();
    EXPECT_EQ(f.store.GetInt("Coin"), 1000000);
    EXPECT_EQ(f.shop->coinText->text, "1000000");
    EXPECT_EQ(f.Selected(), 0);
    EXPECT_TRUE(f.EquipShown());
    EXPECT_FALSE(f.UnlockShown());
    EXPECT_EQ(f.shop->equipText->text, "EQUIPED");
    EXPECT_EQ(f.shop->slotText->text, "1/4");
    // No slot is stored yet: a missing Slot0 reads as gun 0, while a 0 in the later slots means
    // empty.
    EXPECT_EQ(f.shop->gunSlotData, std::vector<int>{0});
    EXPECT_EQ(f.shop->itemList[5].icon->sprite, "gun5");
    // Nothing but the grant is written on opening.
    EXPECT_EQ(f.store.All().size(), 1u);
}

TEST(ShopMenu, TheGrantIsOnlyForAnEmptyBalance) {
    ShopFixture f({{"Coin", 1}});
    f.Open();
    EXPECT_EQ(f.store.GetInt("Coin"), 1);
    EXPECT_EQ(f.shop->coinText->text, "1");
}

TEST(ShopMenu, BuyingNeedsTheWholePrice) {
    struct Case {
        const char* name;
        int coins;
        bool bought;
        int coinsAfter;
    };
    // The price is 300, so 300 leaves 0 and 1000 leaves 700, while 299 must stay untouched. The
    // pair 299 and 300 pins the rule to coins >= price.
    for (const Case& c : {Case{"exact price", 300, true, 0}, Case{"one coin short", 299, false, 299},
                          Case{"more than enough", 1000, true, 700}}) {
        SCOPED_TRACE(c.name);
        ShopFixture f({{"Coin", c.coins}});
        f.Open();
        f.shop->SelectGun(3);
        EXPECT_TRUE(f.UnlockShown());
        EXPECT_EQ(f.shop->priceText->text, "300");
        // After a refused purchase Gun3 reads as 0 whether the key is missing or was written as 0;
        // the key count tells the two apart.
        size_t keysBefore = f.store.All().size();
        f.shop->UnlockGun();
        EXPECT_EQ(f.store.GetInt("Coin"), c.coinsAfter);
        EXPECT_EQ(f.shop->coinText->text, std::to_string(c.coinsAfter));
        EXPECT_EQ(f.store.GetInt("Gun3"), c.bought ? 1 : 0);
        EXPECT_EQ(f.UnlockShown(), !c.bought);
        EXPECT_EQ(f.EquipShown(), c.bought);
        if (c.bought) {
            EXPECT_EQ(f.shop->equipText->text, "EQUIP");  // buying does not equip
            EXPECT_EQ(f.store.GetInt("GunEquip3"), 0);
        } else {
            EXPECT_EQ(f.store.All().size(), keysBefore);
        }
    }
}

TEST(ShopMenu, SpendingDownToZeroBringsTheGrantBackNextTime) {
    ShopFixture f({{"Coin", 300}});
    f.Open();
    f.shop->SelectGun(3);
    f.shop->UnlockGun();
    ASSERT_EQ(f.store.GetInt("Coin"), 0);
    // The new fixture has its own folder, so the balance and the bought gun are carried over by
    // hand. A stored 0 counts as an empty balance just as a missing key does.
    ShopFixture next({{"Coin", f.store.GetInt("Coin")}, {"Gun3", 1}});
    next.Open();
    EXPECT_EQ(next.store.GetInt("Coin"), 1000000);
}

TEST(ShopMenu, SelectingShowsOwnershipAndPrice) {
    ShopFixture f(Owned({2, 4}));
    // An equipped gun has both a GunEquip mark and a slot entry. They are set before Open()
    // because the slot list is loaded there.
    f.store.SetInt("GunEquip4", 1);
    f.store.SetInt("Slot1", 4);
    f.Open();
    struct Case {
        int position;
        bool owned;
        const char* equipText;  // for owned guns
        const char* price;      // for the others
    };
    // Gun 2 is owned, gun 4 owned and marked, gun 6 neither; gun 0 has no key at all and still
    // shows as owned and equipped.
    for (const Case& c : {Case{2, true, "EQUIP", ""}, Case{4, true, "EQUIPED", ""}, Case{6, false, "", "600"},
                          Case{0, true, "EQUIPED", ""}}) {
        SCOPED_TRACE(c.position);
        f.shop->SelectGun(c.position);
        EXPECT_EQ(f.Selected(), c.position);
        EXPECT_EQ(f.shop->currentGunIndex, c.position);
        EXPECT_EQ(f.EquipShown(), c.owned);
        EXPECT_EQ(f.UnlockShown(), !c.owned);
        if (c.owned)
            EXPECT_EQ(f.shop->equipText->text, c.equipText);
        else
            EXPECT_EQ(f.shop->priceText->text, c.price);
    }
}

TEST(ShopMenu, EquipsIntoFreeSlotsAndUnequipKeepsTheSlotsCompact) {
    ShopFixture f(Owned({2, 4, 5, 7}));
    f.Open();
    // The guns go in out of numeric order, so the slots show that equipping appends and does not
    // sort.
    f.Equip(4);
    f.Equip(2);
    f.Equip(7);
    EXPECT_EQ(f.Slots(), (std::vector<int>{0, 4, 2, 7}));
    EXPECT_EQ(f.shop->slotText->text, "4/4");
    EXPECT_EQ(f.shop->equipText->text, "EQUIPED");
    EXPECT_EQ(f.store.GetInt("GunEquip7"), 1);

    std::vector<std::string> writes;
    // Installed after the three equips, so the log holds the writes of the unequip alone.
    f.store.SetWriteObserver([&](std::string_view k, int32_t v) { writes.push_back(std::string(k) + "=" + std::to_string(v)); });
    f.Equip(4);  // equipped already: takes it out
    // The list shrinks from {0, 4, 2, 7} to {0, 2, 7}. Saving writes only as many slot keys as the
    // list has entries, so Slot3 is cleared separately; otherwise it would keep a 7 that now also
    // stands in Slot2.
    EXPECT_EQ(writes, (std::vector<std::string>{"GunEquip4=0", "Slot3=0", "Slot0=0", "Slot1=2", "Slot2=7"}));
    EXPECT_EQ(f.Slots(), (std::vector<int>{0, 2, 7, 0}));
    EXPECT_EQ(f.shop->slotText->text, "3/4");
    EXPECT_EQ(f.shop->equipText->text, "EQUIP");
    EXPECT_EQ(f.store.GetInt("GunEquip4"), 0);
    EXPECT_EQ(f.shop->gunSlotData, (std::vector<int>{0, 2, 7}));
}

TEST(ShopMenu, AFifthGunFindsNoSlot) {
    ShopFixture f(Owned({2, 4, 5, 7}));
    f.Open();
    for (int g : {4, 2, 7}) f.Equip(g);
    // Guns 0, 4, 2 and 7 fill the list, so this request must change neither the slots nor the
    // gun's mark.
    f.Equip(5);
    EXPECT_EQ(f.shop->equipText->text, "EQUIP");
    EXPECT_EQ(f.shop->slotText->text, "4/4");
    EXPECT_EQ(f.store.GetInt("GunEquip5"), 0);
    EXPECT_EQ(f.Slots(), (std::vector<int>{0, 4, 2, 7}));
}

TEST(ShopMenu, TheDefaultGunCannotBeTakenOut) {
    // Also with a stray stored mark on gun 0 and all four slots used, which would otherwise
    // unequip it and drop it from the first slot.
    for (bool strayMark : {false, true}) {
        SCOPED_TRACE(strayMark);
        ShopFixture f(Owned({2, 4, 7}));
        if (strayMark) f.store.SetInt("GunEquip0", 1);
        f.Open();
        // Tried here with three slots free and again below with none, where ForceEquip follows
        // too; gun 0 must keep the first place each time.
        f.Equip(0);
        EXPECT_EQ(f.shop->gunSlotData, std::vector<int>{0});
        for (int g : {4, 2, 7}) f.Equip(g);
        f.Equip(0);
        f.shop->ForceEquip();
        EXPECT_EQ(f.Slots(), (std::vector<int>{0, 4, 2, 7}));
        EXPECT_EQ(f.shop->gunSlotData, (std::vector<int>{0, 4, 2, 7}));
        EXPECT_EQ(f.shop->slotText->text, "4/4");
        EXPECT_EQ(f.shop->equipText->text, "EQUIPED");
    }
}

TEST(ShopMenu, ForcingTheDefaultGunDoesNotListItTwice) {
    ShopFixture f(Owned({4}));
    f.Open();
    f.shop->ForceEquip();  // the default gun is selected and three slots are free
    EXPECT_EQ(f.shop->gunSlotData, std::vector<int>{0});
    EXPECT_EQ(f.shop->slotText->text, "1/4");
    // Gun 0 counts as equipped without a stored mark, so forcing it must not create one.
    EXPECT_FALSE(f.store.HasKey("GunEquip0"));
    f.Equip(4);
    EXPECT_EQ(f.Slots(), (std::vector<int>{0, 4, 0, 0}));
}

TEST(ShopMenu, ForceEquipMarksWithoutSaving) {
    ShopFixture f(Owned({2, 4}));
    f.Open();
    f.shop->SelectGun(4);
    f.shop->ForceEquip();
    EXPECT_EQ(f.store.GetInt("GunEquip4"), 1);
    EXPECT_EQ(f.shop->equipText->text, "EQUIPED");
    EXPECT_EQ(f.shop->gunSlotData, (std::vector<int>{0, 4}));
    EXPECT_EQ(f.shop->slotText->text, "2/4");
    // ForceEquip stores the mark and extends the list in memory, but leaves the slot keys
    // unwritten.
    EXPECT_FALSE(f.store.HasKey("Slot1"));
    // Forcing a gun already marked does not add it twice.
    f.shop->ForceEquip();
    EXPECT_EQ(f.shop->gunSlotData, (std::vector<int>{0, 4}));
}

TEST(ShopMenu, TheStoredSlotListIsLoadedOnOpening) {
    // Slot1 holds 0 and is skipped, so gun 5 comes from key Slot2 but takes place 1 in the list.
    ShopFixture f({{"Coin", 5}, {"Slot1", 0}, {"Slot2", 5}, {"GunEquip5", 1}, {"Gun5", 1}});
    f.Open();
    EXPECT_EQ(f.shop->gunSlotData, (std::vector<int>{0, 5}));
    EXPECT_EQ(f.shop->slotText->text, "2/4");
    // Unequipping leaves no trace of the gun in the gapped keys.
    f.Equip(5);
    // Clearing only the key that matches the list place, Slot1, would leave the 5 in Slot2, to be
    // loaded again on the next opening.
    EXPECT_EQ(f.Slots(), (std::vector<int>{0, 0, 0, 0}));
}

TEST(ShopMenu, ASelectionBeyondTheListStopsWithoutChanges) {
    ShopFixture f(Owned({2}));
    f.Open();
    f.shop->SelectGun(2);
    // Valid positions are 0 to 7, so 8 is the first one out of range. The fault must come before
    // the highlight or the current index changes.
    EXPECT_THROW(f.shop->SelectGun(8), DataFault);
    EXPECT_EQ(f.Selected(), 2);
    EXPECT_EQ(f.shop->currentGunIndex, 2);
}

// Each shop event stores its keys in one durable write: no kill can take the coins without the
// gun, or leave a mark without its slot.
TEST(ShopMenu, EachShopEventIsOneDurableWrite) {
    ShopFixture f(Owned({4}, 900));
    f.Open();
    int durable = 0;
    // Set after Open(), so writes made while opening are not counted.
    f.store.SetWriteHook([&] { ++durable; });
    struct Step {
        const char* name;
        void (*act)(ShopFixture&);
        int writes;
    };
    // The steps share one fixture and build on each other. Buying gun 3 takes 900 coins to 600,
    // too few for gun 7 at 700. Equipping 4 and then 3 gives {0, 4, 3}, and taking out 4 leaves
    // {0, 3}.
    for (const Step& s : {Step{"buy", [](ShopFixture& f) { f.shop->SelectGun(3); f.shop->UnlockGun(); }, 1},
                          Step{"buy without the coins", [](ShopFixture& f) { f.shop->SelectGun(7); f.shop->UnlockGun(); }, 0},
                          Step{"equip", [](ShopFixture& f) { f.Equip(4); }, 1},
                          Step{"equip another", [](ShopFixture& f) { f.Equip(3); }, 1},
                          Step{"unequip", [](ShopFixture& f) { f.Equip(4); }, 1}}) {
        SCOPED_TRACE(s.name);
        durable = 0;
        s.act(f);
        EXPECT_EQ(durable, s.writes);
        // A second store opened on the same file sees only what is on disk, so equality shows that
        // the step left nothing unsaved.
        EXPECT_EQ(SettingsStore(f.store.File()).All(), f.store.All());
    }
    EXPECT_EQ(f.Slots(), (std::vector<int>{0, 3, 0, 0}));
    EXPECT_EQ(f.store.GetInt("Coin"), 600);
}

// Hand-edited slot values that name no gun on offer are empty slots: they take no place in the
// list and the next save rewrites the keys compactly.
TEST(ShopMenu, StoredNumbersOfNoGunAreEmptySlots) {
    struct Case {
        const char* name;
        SettingsStore::Values stored;
        std::vector<int> list;
    };
    // Guns run from 0 to 7, which makes 8 the first number past the list and -1 the first below
    // it. A bad Slot0 falls back to gun 0 instead of being skipped, so the list still starts with
    // the default gun.
    for (const Case& c : {Case{"negative", {{"Slot1", -1}, {"Slot2", 5}}, {0, 5}},
                          Case{"lowest", {{"Slot1", INT32_MIN}}, {0}},
                          Case{"past the list", {{"Slot1", 8}, {"Slot2", 2}, {"Slot3", 5}}, {0, 2, 5}},
                          Case{"first slot", {{"Slot0", -3}, {"Slot1", 2}}, {0, 2}}}) {
        SCOPED_TRACE(c.name);
        SettingsStore::Values stored = Owned({2, 4, 5});
        // insert keeps entries that already exist; Owned() sets no slot keys, so each slot value
        // of the case gets in.
        stored.insert(c.stored.begin(), c.stored.end());
        ShopFixture f(stored);
        f.Open();
        EXPECT_EQ(f.shop->gunSlotData, c.list);
        EXPECT_EQ(f.shop->slotText->text, std::to_string(c.list.size()) + "/4");
        f.Equip(4);
        // Gun 4 is in none of the lists, so equipping it appends. For "past the list", {0, 2, 5}
        // becomes {0, 2, 5, 4}, and the 8 in Slot1 is overwritten by 2. For "lowest", {0, 4} is
        // padded to {0, 4, 0, 0}.
        std::vector<int> expect = c.list;
        expect.push_back(4);
        expect.resize(4, 0);
        EXPECT_EQ(f.Slots(), expect);
    }
}
