// ComponentCast answers as dynamic_cast does, however the classes asked about alternate.
#include <gtest/gtest.h>

#include <vector>

#include "platform/scene/ComponentCast.h"

using namespace rl;

namespace {
struct Shape : Component {};
struct Round : Shape {};
struct Ball : Round {};
struct Box : Shape {};
struct Other : Component {};
// A second base ahead of Component, so the cast has to move the pointer.
struct Tagged {
    virtual ~Tagged() = default;
    int tag = 7;
};
struct Marked : Tagged, Shape {};
// Not a Component: answered by dynamic_cast alone.
struct Hittable {
    virtual ~Hittable() = default;
};
struct Target : Component, Hittable {};

template <class T>
void ExpectSameAsDynamicCast(const std::vector<Component*>& all) {
    for (Component* c : all) EXPECT_EQ(ComponentCast<T>(c), dynamic_cast<T*>(c)) << typeid(T).name() << " of " << typeid(*c).name();
}
}  // namespace

TEST(ComponentCast, AnswersAsDynamicCastForEveryPairInAnyOrder) {
    Shape shape;
    Round round;
    Ball ball;
    Box box;
    Other other;
    Marked marked;
    Target target;
    const std::vector<Component*> all{&ball, &shape, &other, &marked, &round, &box, &target, &ball, &box, &marked};
    // Twice over, so the second pass reads remembered answers, and backwards as well.
    for (int pass = 0; pass < 2; ++pass) {
        ExpectSameAsDynamicCast<Shape>(all);
        ExpectSameAsDynamicCast<Round>(all);
        ExpectSameAsDynamicCast<Ball>(all);
        ExpectSameAsDynamicCast<Box>(all);
        ExpectSameAsDynamicCast<Other>(all);
        ExpectSameAsDynamicCast<Marked>(all);
        ExpectSameAsDynamicCast<Hittable>(all);
        ExpectSameAsDynamicCast<const Round>(all);
        ExpectSameAsDynamicCast<Component>(all);
        ExpectSameAsDynamicCast<Shape>({all.rbegin(), all.rend()});
    }
    EXPECT_EQ(ComponentCast<Marked>(static_cast<Component*>(&marked))->tag, 7);
    EXPECT_EQ(ComponentCast<Shape>(nullptr), nullptr);
}
