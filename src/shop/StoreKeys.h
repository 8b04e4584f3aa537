// The settings-store keys of stored progress, in one place: fixed keys, the indexed-key rule,
// and the weapon-slot list helpers shared by the shop and the in-level display.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rl {

class SettingsStore;

namespace keys {
inline constexpr std::string_view kCoin = "Coin";
inline constexpr std::string_view kCurrentLevel = "CurrentLevel";
inline constexpr std::string_view kGuide = "Guide";
inline constexpr std::string_view kHat = "Hat";
inline constexpr std::string_view kShield = "Shield";
inline constexpr std::string_view kGunPrefix = "Gun";
inline constexpr std::string_view kGunEquipPrefix = "GunEquip";
inline constexpr std::string_view kSlotPrefix = "Slot";

// A prefix followed by the decimal digits of a non-negative number: ("Gun", 3) -> "Gun3".
// A negative number names no key; it is a fault of the caller (DataFault), never a silent "0".
std::string Indexed(std::string_view prefix, int index);
}  // namespace keys

// Which gun numbers name a gun of the catalogue (the shop's items, the soldier's weapon list).
using IsGun = std::function<bool(int)>;

// The gun a stored slot value stands for: the value itself when it names a gun, otherwise 0, the
// empty slot (a hand-edited store can hold anything).
int SlotGun(int stored, const IsGun& isGun);

// Appends "Slot0", then each of "Slot1".."Slot3" that is not empty, each read through SlotGun; an
// empty "Slot0" is gun 0, the default gun. The list is not emptied first.
void LoadSlotData(const SettingsStore& store, std::vector<int>& gunSlotData, const IsGun& isGun);
// Writes entry k of the list to "Slot" + k for every k below its length; touches no other key.
void SaveSlot(SettingsStore& store, const std::vector<int>& gunSlotData);

// Adds to a stored amount, saturating at the 32-bit limits rather than wrapping.
int SaturatingAdd(int a, int b);
int SaturatingMul(int a, int b);

}  // namespace rl
