// The settings-store keys of stored progress, in one place: fixed keys, the indexed-key rule,
// and the weapon-slot list helpers shared by the shop and the in-level display.
#pragma once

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
std::string Indexed(std::string_view prefix, int index);
}  // namespace keys

// Appends "Slot0" whatever it holds, then each of "Slot1".."Slot3" that is not 0. The list is not emptied first.
void LoadSlotData(const SettingsStore& store, std::vector<int>& gunSlotData);
// Writes entry k of the list to "Slot" + k for every k below its length; touches no other key.
void SaveSlot(SettingsStore& store, const std::vector<int>& gunSlotData);

// Adds to a stored amount, saturating at the 32-bit limits rather than wrapping.
int SaturatingAdd(int a, int b);
int SaturatingMul(int a, int b);

}  // namespace rl
