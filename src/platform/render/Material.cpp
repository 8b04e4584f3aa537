/*
 * Keeps a material's shader keywords as an unordered set held in a vector, searched linearly, and
 * lets the presence of "_EMISSION" decide whether the emission colour or black is drawn.
 */
#include "platform/render/Material.h"

#include <algorithm>

namespace rl {

void Material::EnableKeyword(std::string_view keyword) {
    if (!IsKeywordEnabled(keyword)) keywords_.emplace_back(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
    std::erase_if(keywords_, [&](const std::string& k) { return k == keyword; });
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

Color Material::EffectiveEmission() const {
    return IsKeywordEnabled("_EMISSION") ? emissionColor : Color{0, 0, 0, 0};
}

}  // namespace rl
