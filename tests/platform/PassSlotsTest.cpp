// PassSlots answers as a plain per-slot list of passes does, across word boundaries and compaction.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/scene/PassSlots.h"

using namespace rl;

namespace {
// The reference: one byte per slot of the passes that leave it out.
struct Plain {
    std::vector<uint8_t> skips;
    size_t Next(size_t i, size_t count, uint8_t pass) const {
        while (i < count && (skips[i] & pass)) ++i;
        return i < count ? i : count;
    }
};

void ExpectSame(const PassSlots& slots, const Plain& plain) {
    ASSERT_EQ(slots.size(), plain.skips.size());
    for (uint8_t pass : {1, 2, 4, 8}) {
        // Every start and a count short of the end, as a pass that began before slots were added.
        for (size_t count : {plain.skips.size(), plain.skips.size() / 2})
            for (size_t i = 0; i <= count + 1; ++i)
                ASSERT_EQ(slots.Next(i, count, pass), plain.Next(i, count, pass)) << "pass " << int(pass) << " from " << i << " below " << count;
    }
}
}  // namespace

TEST(PassSlots, FindsTheSameSlotsAsAPlainListThroughLeavesMovesAndTruncation) {
    std::mt19937 rng(11);
    PassSlots slots;
    Plain plain;
    for (int round = 0; round < 40; ++round) {
        for (int n = rng() % 90; n > 0; --n) {
            slots.Push();
            plain.skips.push_back(0);
        }
        for (int n = rng() % 120; n > 0 && !plain.skips.empty(); --n) {
            size_t slot = rng() % plain.skips.size();
            uint8_t mask = (rng() % 4 == 0) ? 0xff : uint8_t(1u << (rng() % 4));
            slots.Leave(slot, mask);
            plain.skips[slot] |= mask;
        }
        ExpectSame(slots, plain);
        // Compaction as the scene does it: drop the slots every pass leaves, keep the order.
        size_t kept = 0;
        for (size_t i = 0; i < plain.skips.size(); ++i) {
            if (plain.skips[i] == 0xff && rng() % 2) continue;
            slots.Move(i, kept);
            plain.skips[kept++] = plain.skips[i];
        }
        slots.Truncate(kept);
        plain.skips.resize(kept);
        ExpectSame(slots, plain);
    }
}

TEST(PassSlots, ASlotPushedAfterTruncationIsVisitedByEveryPass) {
    PassSlots slots;
    for (int i = 0; i < 70; ++i) slots.Push();
    slots.Leave(66, 0xff);
    slots.Truncate(66);
    slots.Push();
    for (uint8_t pass : {1, 2, 4, 8}) {
        EXPECT_TRUE(slots.Visits(66, pass));
        EXPECT_EQ(slots.Next(65, 67, pass), 65u);
        EXPECT_EQ(slots.Next(66, 67, pass), 66u);
    }
}
