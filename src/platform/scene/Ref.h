// Ref<T>: a handle to a scene object, component or transform that reads as empty once its
// target is destroyed. Scene objects are never held by raw pointer across frames; use Ref.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/scene/Object.h"

namespace rl {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) alive_ = p->AliveToken();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.Get())) {}

    // The target, or nullptr when unset or destroyed.
    T* Get() const { return ptr_ && !alive_.expired() ? ptr_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    // Checked access: an empty handle is a data fault, caught and reported by the scene.
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    T* Checked() const {
        T* p = Get();
        if (!p) throw DataFault("missing reference");
        return p;
    }
    void Reset() { ptr_ = nullptr; alive_.reset(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> alive_;
};

// Checked index into a list read from data: out of range is a data fault, not undefined behaviour.
template <class V>
decltype(auto) At(V& list, long long i) {
    if (i < 0 || static_cast<size_t>(i) >= list.size())
        throw DataFault("index " + std::to_string(i) + " beyond a list of " + std::to_string(list.size()));
    return list[static_cast<size_t>(i)];
}

}  // namespace rl
