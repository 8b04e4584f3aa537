/*
 * Builds numbered store keys, moves the weapon-slot list between those keys and memory, and does
 * clamped arithmetic. Loading filters each stored value through SlotGun, while saving writes the
 * list as it stands.
 */
#include "shop/StoreKeys.h"

#include <cstdint>
#include <limits>

#include "platform/scene/Object.h"
#include "platform/store/SettingsStore.h"

namespace rl {

std::string keys::Indexed(std::string_view prefix, int index) {
    if (index < 0) throw DataFault("store key " + std::string(prefix) + " with the negative number " + std::to_string(index));
    return std::string(prefix) + std::to_string(index);
}

int SlotGun(int stored, const IsGun& isGun) { return isGun(stored) ? stored : 0; }

void LoadSlotData(const SettingsStore& store, std::vector<int>& gunSlotData, const IsGun& isGun) {
    gunSlotData.push_back(SlotGun(store.GetInt(keys::Indexed(keys::kSlotPrefix, 0)), isGun));
    for (int i = 1; i <= 3; ++i) {
        int gun = SlotGun(store.GetInt(keys::Indexed(keys::kSlotPrefix, i)), isGun);
        // Gaps close up here: stored values 0, 5, 0, 7 load as 0, 5, 7, so a gun's place in the
        // list can differ from its key number.
        if (gun != 0) gunSlotData.push_back(gun);
    }
}

void SaveSlot(SettingsStore& store, const std::vector<int>& gunSlotData) {
    for (size_t k = 0; k < gunSlotData.size(); ++k)
        store.SetInt(keys::Indexed(keys::kSlotPrefix, static_cast<int>(k)), gunSlotData[k]);
}

int SaturatingAdd(int a, int b) {
    // Summed in 64 bits, because signed int overflow is undefined.
    int64_t s = static_cast<int64_t>(a) + b;
    if (s > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (s < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int>(s);
}

int SaturatingMul(int a, int b) {
    // One operand is widened before the multiplication: 100000 * 100000 reaches 10000000000 intact
    // and is then clamped to 2147483647.
    int64_t s = static_cast<int64_t>(a) * b;
    if (s > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (s < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int>(s);
}

}  // namespace rl
