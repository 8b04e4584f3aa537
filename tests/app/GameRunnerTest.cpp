// The runner's calls of scene operations: every way a call can fail comes back as its error text
// (a fault of the operation too), is left to the caller to report, and succeeds otherwise.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/RunFixture.h"

namespace {

TEST(GameRunner, ACallThatFailsReturnsWhy) {
    rl::test::RunFixture f;
    f.Start();
    struct Case {
        const char* op;
        std::optional<int> arg;
        std::string error;
    };
    const Case cases[] = {
        {"GameMenu.SelectWeapon", 99, "GameMenu.SelectWeapon: index 99 beyond a list of 4"},
        {"GameMenu.SelectWeapon", std::nullopt, "GameMenu.SelectWeapon needs an argument"},
        {"UIManager.ShowShopMenu", 2, "UIManager.ShowShopMenu takes 0 or 1"},
        {"GameManager.TapToPlay", 1, "GameManager.TapToPlay takes no argument"},
        {"GameManager.NoSuchThing", std::nullopt, "GameManager has no operation NoSuchThing"},
        {"Nobody.Op", std::nullopt, "no component \"Nobody\" in the scene for \"Nobody.Op\""},
        {"GameMenu.SelectWeapon", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        const long long before = f.runner->errorsReported();
        testing::internal::CaptureStderr();
        EXPECT_EQ(f.runner->CallOperation(c.op, c.arg), c.error);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the caller reports the failure, once";
        EXPECT_EQ(f.runner->errorsReported(), before);
    }
}

}  // namespace
