// The names of the themes shipped in resources/themes, sorted, for tests that go through each.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace rl::test {

inline std::vector<std::string> BundledThemes() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(std::string(RIDGELINE_SOURCE_RESOURCES) + "/themes"))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace rl::test
