// A kept trace read back as parsed lines, and the events of one kind picked out of it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace rl::test {

inline std::vector<nlohmann::json> ParseTrace(const std::string& lines) {
    std::vector<nlohmann::json> out;
    size_t pos = 0;
    while (pos < lines.size()) {
        size_t nl = lines.find('\n', pos);
        out.push_back(nlohmann::json::parse(lines.substr(pos, nl - pos)));
        pos = nl == std::string::npos ? lines.size() : nl + 1;
    }
    return out;
}

inline std::vector<nlohmann::json> EventsOf(const std::vector<nlohmann::json>& trace, const std::string& event) {
    std::vector<nlohmann::json> out;
    for (auto& j : trace)
        if (j["event"] == event) out.push_back(j);
    return out;
}

inline std::vector<std::string> StatesOf(const std::vector<nlohmann::json>& trace) {
    std::vector<std::string> out;
    for (auto& j : EventsOf(trace, "state")) out.push_back(j["value"]);
    return out;
}

}  // namespace rl::test
