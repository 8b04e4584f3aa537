#include "shop/StoreKeys.h"

#include <cassert>
#include <cstdint>
#include <limits>

#include "platform/store/SettingsStore.h"

namespace rl {

std::string keys::Indexed(std::string_view prefix, int index) {
    assert(index >= 0 && "indexed store keys take a non-negative number");
    return std::string(prefix) + std::to_string(index < 0 ? 0 : index);
}

void LoadSlotData(const SettingsStore& store, std::vector<int>& gunSlotData) {
    gunSlotData.push_back(store.GetInt(keys::Indexed(keys::kSlotPrefix, 0)));
    for (int i = 1; i <= 3; ++i) {
        int v = store.GetInt(keys::Indexed(keys::kSlotPrefix, i));
        if (v != 0) gunSlotData.push_back(v);
    }
}

void SaveSlot(SettingsStore& store, const std::vector<int>& gunSlotData) {
    for (size_t k = 0; k < gunSlotData.size(); ++k)
        store.SetInt(keys::Indexed(keys::kSlotPrefix, static_cast<int>(k)), gunSlotData[k]);
}

int SaturatingAdd(int a, int b) {
    int64_t s = static_cast<int64_t>(a) + b;
    if (s > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (s < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int>(s);
}

int SaturatingMul(int a, int b) {
    int64_t s = static_cast<int64_t>(a) * b;
    if (s > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (s < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int>(s);
}

}  // namespace rl
