// PlainJson: a quick reader for JSON as the data files are written (ASCII, no escapes, each key
// once per object), building the very document nlohmann's parser would, down to the kind of each
// number. It declines anything else, valid or not, and the caller then takes the full parser:
// that one reports the faults, and this one need only be right about what it accepts.
#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rl {

class PlainJson {
public:
    // The document of `text`, or nullopt when the text is not plain JSON or nests its arrays and
    // objects more than `maxDepth` deep (which also keeps the reader's recursion shallow).
    static std::optional<nlohmann::json> Read(std::string_view text, int maxDepth);
};

}  // namespace rl
