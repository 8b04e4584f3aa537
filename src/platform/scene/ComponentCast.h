// ComponentCast: dynamic_cast from a component to a class of its own, with the answer kept per
// concrete class, since frame code asks the same few questions of the same few classes.
#pragma once

#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "platform/scene/Component.h"

namespace rl {

// The component as a T, or nullptr when it is none. When T is reached from Component by a plain
// (non-virtual) downcast, whether a concrete class is a T is learned once by dynamic_cast and then
// read from a small table keyed by the class's type_info; a slot taken by another class is simply
// overwritten, so the table only ever holds true answers. Other T go through dynamic_cast.
template <class T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
        return c;
    } else if constexpr (requires { static_cast<T*>(c); }) {
        if (!c) return nullptr;
        struct Slot {
            const std::type_info* type = nullptr;
            bool is = false;
        };
        constexpr std::uintptr_t kSlots = 64;
        thread_local Slot table[kSlots];
        const std::type_info* type = &typeid(*c);
        Slot& slot = table[(reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots];
        if (slot.type != type) slot = {type, dynamic_cast<T*>(c) != nullptr};
        return slot.is ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}

}  // namespace rl
