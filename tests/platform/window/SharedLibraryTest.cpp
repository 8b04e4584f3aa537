#include "platform/window/SharedLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace rl::test {

// Two small loaders over the C maths library, which every test program has: one whose functions
// are all there and one with a missing function between two present ones.
using MathFunction = double (*)(double);
#define RL_TEST_PRESENT_FUNCTIONS(X) X(MathFunction, sqrt) X(MathFunction, floor)
#define RL_TEST_BROKEN_FUNCTIONS(X) X(MathFunction, trunc) X(MathFunction, ridgelineAbsentFunction) X(MathFunction, ceil)
RL_DEFINE_LIBRARY_LOADER(LoadPresentMath, "libm.so.6", RL_TEST_PRESENT_FUNCTIONS)
RL_DEFINE_LIBRARY_LOADER(LoadBrokenMath, "libm.so.6", RL_TEST_BROKEN_FUNCTIONS)

namespace {

TEST(SharedLibrary, ResolvesFunctionsThatCanBeCalled) {
    SharedLibrary library;
    std::string error;
    ASSERT_TRUE(library.Open("libm.so.6", error)) << error;
    MathFunction cosine = nullptr;
    ASSERT_TRUE(library.Resolve("cos", cosine, error)) << error;
    EXPECT_EQ(cosine(0.0), 1.0);
    EXPECT_TRUE(error.empty());
}

TEST(SharedLibrary, AFailureNamesTheLibraryTheFunctionAndTheLoadersReason) {
    struct Case {
        const char* soname;
        const char* function;  // nullptr: the library itself is missing
        std::string expected;  // the start of the message
        std::string reason;    // the loader's part
    };
    const Case cases[] = {
        {"libridgeline-absent.so.1", nullptr, "cannot load libridgeline-absent.so.1: ", "cannot open shared object file"},
        {"libm.so.6", "ridgelineAbsentFunction", "libm.so.6 has no ridgelineAbsentFunction: ", "undefined symbol"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        SharedLibrary library;
        std::string error;
        bool opened = library.Open(c.soname, error);
        ASSERT_EQ(opened, c.function != nullptr) << error;
        if (opened) {
            MathFunction stale = [](double) { return 0.0; };
            EXPECT_FALSE(library.Resolve(c.function, stale, error));
            EXPECT_EQ(stale, nullptr) << "a failed lookup leaves no old function to call";
        }
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(SharedLibrary, ALoaderResolvesItsWholeListOnceOrStopsAtTheFirstMissingFunction) {
    std::string error;
    ASSERT_TRUE(LoadPresentMath(error)) << error;
    EXPECT_TRUE(error.empty());
    ASSERT_NE(sqrt, nullptr);
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(sqrt(16.0), 4.0);
    EXPECT_EQ(floor(2.5), 2.0);

    for (int call = 0; call < 2; ++call) {  // the second call reports the first one's outcome
        error.clear();
        EXPECT_FALSE(LoadBrokenMath(error));
        EXPECT_EQ(error.rfind("libm.so.6 has no ridgelineAbsentFunction: ", 0), 0u) << error;
    }
    EXPECT_NE(trunc, nullptr);
    EXPECT_EQ(ridgelineAbsentFunction, nullptr);
    EXPECT_EQ(ceil, nullptr) << "nothing after the missing function is resolved";
}

}  // namespace
}  // namespace rl::test
