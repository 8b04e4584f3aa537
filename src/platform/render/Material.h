// Material: the look of one renderer — base colour, emission colour and shader keywords ("_EMISSION").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vec3.h"

namespace rl {

class Material {
public:
    Color color{1, 1, 1, 1};
    // Added on top of the lit colour while "_EMISSION" is enabled.
    Color emissionColor{1, 1, 1, 1};
    // World surfaces carry a fine ground or masonry pattern over their colour; off for a plain one.
    bool surfaceDetail = true;

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& keywords() const { return keywords_; }

    // The emission actually drawn: emissionColor when "_EMISSION" is on, else black.
    Color EffectiveEmission() const;

private:
    std::vector<std::string> keywords_;
};

}  // namespace rl
