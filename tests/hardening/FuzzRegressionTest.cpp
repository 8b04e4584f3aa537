// Replays every input the fuzzers ever broke a reader with (tests/hardening/regressions/<reader>/),
// through the same promise checks the fuzz targets make, so a fixed fault stays fixed in the
// normal and the sanitizer builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include "../../fuzz/FuzzChecks.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRegressions = fs::path(RIDGELINE_TEST_DATA).parent_path() / "hardening" / "regressions";

// The inputs kept for one reader; a reader the fuzzers never broke has no folder.
std::vector<fs::path> InputsOf(const std::string& reader) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(kRegressions / reader, ec))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(FuzzRegressions, EveryKeptInputIsHandled) {
    rl::Resources resources(RIDGELINE_SOURCE_RESOURCES);
    rl::test::TempDir scratch;
    const std::vector<std::pair<std::string, std::function<std::string(const std::string&)>>> readers = {
        {"template", [&](const std::string& text) { return rl::fuzz::CheckTemplateText(resources, text); }},
        {"settings", [](const std::string& text) { return rl::fuzz::CheckSettingsText(text); }},
        {"script", [](const std::string& text) { return rl::fuzz::CheckScriptText(text); }},
        {"level", [&](const std::string& text) { return rl::fuzz::CheckLevelText(RIDGELINE_SOURCE_RESOURCES, text, scratch.path()); }},
    };
    size_t replayed = 0;
    for (const auto& [reader, check] : readers)
        for (const fs::path& f : InputsOf(reader)) {
            EXPECT_EQ(check(Bytes(f)), "") << reader << "/" << f.filename().string();
            ++replayed;
        }
    EXPECT_GT(replayed, 0u) << "no inputs under " << kRegressions;
}

// The checks themselves must see a broken promise, or the replays above prove nothing.
TEST(FuzzRegressions, ChecksCatchABrokenPromise) {
    EXPECT_NE(rl::fuzz::OneLineProblem("a.json: two\nlines"), "");
    EXPECT_NE(rl::fuzz::OneLineProblem(""), "");
    EXPECT_EQ(rl::fuzz::OneLineProblem("a.json: object \"A\": one line"), "");
    EXPECT_TRUE(rl::fuzz::ValidUtf8("plain \xc3\xa9t\xc3\xa9 \xf0\x9f\x8e\xaf"));
    for (const char* bad : {"\xff", "\xc3", "\xe0\x80\x80", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xc0\xaf"})
        EXPECT_FALSE(rl::fuzz::ValidUtf8(bad)) << bad;
}

}  // namespace
