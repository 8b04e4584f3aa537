// ShopItem: one gun of the shop — its highlight, icon, price and number, and whether it is bought and equipped.
#pragma once

#include "platform/scene/Ref.h"

namespace rl {

class GameObject;
class Image;
class SettingsStore;

class ShopItem {
public:
    Ref<GameObject> selectObject;  // shown while this gun is selected
    Ref<Image> icon;
    int price = 0;
    int index = 0;  // the gun's number: its store keys, its slot value, its place in the soldier's weapon list

    // "Gun" + index, read and written on every access; bought means exactly 1.
    int Unlock(const SettingsStore& store) const;
    void SetUnlock(SettingsStore& store, int value) const;
    // "GunEquip" + index, read and written on every access; equipped means not 0.
    int Equip(const SettingsStore& store) const;
    void SetEquip(SettingsStore& store, int value) const;

    template <class F>
    static void Describe(F& f) {
        f.Field("selectObject", &ShopItem::selectObject)
            .Field("icon", &ShopItem::icon)
            .Field("price", &ShopItem::price)
            .Field("index", &ShopItem::index);
    }
};

}  // namespace rl
