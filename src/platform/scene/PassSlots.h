// PassSlots: which slots of the scene's component list each frame pass still visits, one bit per
// slot and pass, so a pass finds its next component by a bit scan instead of a walk over every
// slot. A pass leaves a slot for good (the component has nothing to do there) or parks it while
// its component is hidden or disabled, until the scene unparks it. Depends on nothing but the
// standard library.
#pragma once

#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rl {

class PassSlots {
public:
    static constexpr int kPasses = 4;  // passes are the single-bit masks 1, 2, 4 and 8

    size_t size() const { return size_; }

    // A new last slot, visited by every pass.
    void Push() {
        if ((size_ & 63) == 0)
            for (auto& w : bits_) w.push_back(0);
        for (auto& w : bits_) w[size_ >> 6] |= Bit(size_);
        parked_.push_back(0);
        ++size_;
    }

    // The passes of `mask` leave `slot` out from now on.
    void Leave(size_t slot, uint8_t mask) {
        assert(slot < size_ && "PassSlots: slot out of range");
        for (int p = 0; p < kPasses; ++p)
            if (mask & (1u << p)) bits_[p][slot >> 6] &= ~Bit(slot);
        parked_[slot] &= static_cast<uint8_t>(~mask);
    }

    // `pass` leaves `slot` until Unpark.
    void Park(size_t slot, uint8_t pass) {
        bits_[Index(pass)][slot >> 6] &= ~Bit(slot);
        parked_[slot] |= pass;
    }
    // Every pass that parked `slot` visits it again.
    void Unpark(size_t slot) {
        assert(slot < size_ && "PassSlots: slot out of range");
        for (int p = 0; p < kPasses; ++p)
            if (parked_[slot] & (1u << p)) bits_[p][slot >> 6] |= Bit(slot);
        parked_[slot] = 0;
    }

    bool Visits(size_t slot, uint8_t pass) const { return (bits_[Index(pass)][slot >> 6] & Bit(slot)) != 0; }

    // The first slot from `i` on, below `count`, that `pass` visits (count when none).
    size_t Next(size_t i, size_t count, uint8_t pass) const {
        if (i >= count) return count;
        const std::vector<uint64_t>& w = bits_[Index(pass)];
        size_t word = i >> 6;
        uint64_t cur = w[word] & (~0ULL << (i & 63));
        const size_t words = (count + 63) >> 6;
        while (cur == 0) {
            if (++word >= words) return count;
            cur = w[word];
        }
        size_t slot = (word << 6) + static_cast<size_t>(std::countr_zero(cur));
        return slot < count ? slot : count;
    }

    // Compaction: slot `to` takes what slot `from` had (to <= from); then Truncate to the kept count.
    void Move(size_t from, size_t to) {
        for (auto& w : bits_) {
            bool on = (w[from >> 6] & Bit(from)) != 0;
            w[to >> 6] = on ? (w[to >> 6] | Bit(to)) : (w[to >> 6] & ~Bit(to));
        }
        parked_[to] = parked_[from];
    }
    void Truncate(size_t n) {
        assert(n <= size_ && "PassSlots: Truncate only shrinks");
        size_ = n;
        parked_.resize(n);
        for (auto& w : bits_) {
            w.resize((n + 63) >> 6);
            if (n & 63) w.back() &= Bit(n) - 1;
        }
    }

private:
    static uint64_t Bit(size_t slot) { return 1ULL << (slot & 63); }
    static int Index(uint8_t pass) {
        assert(std::has_single_bit(pass) && pass < (1u << kPasses) && "PassSlots: one pass at a time");
        return std::countr_zero(pass);
    }

    std::array<std::vector<uint64_t>, kPasses> bits_;
    std::vector<uint8_t> parked_;  // per slot: the passes parked there
    size_t size_ = 0;
};

}  // namespace rl
