// Test entry point of the engine's test programs: they link the engine alone, so only its own
// components are registered.
#include <gtest/gtest.h>

#include "platform/PlatformTypes.h"
#include "platform/resources/TypeRegistry.h"

int main(int argc, char** argv) {
    rl::RegisterPlatformTypes(rl::TypeRegistry::Get());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
