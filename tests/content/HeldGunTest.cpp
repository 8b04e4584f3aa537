// A gun object's look names one of the six gun models; anything else fails `ridgeline check` with one line.
#include <gtest/gtest.h>

#include <string>

#include "support/RunProgram.h"
#include "support/TempDir.h"

TEST(HeldGun, NamesOneOfTheGunModels) {
    struct Case {
        const char* model;
        bool passes;
    };
    for (Case c : {Case{"gun-smg", true}, Case{"gun-launcher", true}, Case{"nope", false}, Case{"", false},
                   Case{"soldier-player", false}}) {  // a soldier's model has a gun part, but is no gun
        SCOPED_TRACE(c.model);
        rl::test::TempDir dir;
        dir.Write("templates/Gun.json",
                  std::string(R"({"name": "Gun", "components": [{"type": "HeldGun", "fields": {"model": ")") + c.model + R"("}}]})");
        auto r = rl::test::RunProgram({"check", "--resources", RIDGELINE_SOURCE_RESOURCES, (dir.path() / "templates/Gun.json").string()});
        EXPECT_EQ(r.status, c.passes ? 0 : 1) << r.err;
        if (!c.passes)
            EXPECT_NE(r.err.find("HeldGun.model: \"" + std::string(c.model) + "\" is no gun model\n"), std::string::npos) << r.err;
    }
}
