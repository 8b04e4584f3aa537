// Test entry point shared by the game's test programs: the game's components are registered first.
#include <gtest/gtest.h>

#include "flow/GameTypes.h"
#include "platform/resources/TypeRegistry.h"

int main(int argc, char** argv) {
    rl::RegisterGameTypes(rl::TypeRegistry::Get());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
