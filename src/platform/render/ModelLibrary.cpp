#include "platform/render/ModelLibrary.h"

namespace rl {

namespace {
std::vector<std::pair<std::string, Model>>& Models() {
    static std::vector<std::pair<std::string, Model>> models;
    return models;
}
}  // namespace

const MeshData* Model::Find(std::string_view bone) const {
    for (const Part& p : parts)
        if (p.bone == bone) return &p.mesh;
    return nullptr;
}

size_t Model::triangleCount() const {
    size_t n = 0;
    for (const Part& p : parts) n += p.mesh.triangleCount();
    return n;
}

void ModelLibrary::Add(std::string name, Model model) {
    for (auto& [n, m] : Models())
        if (n == name) {
            m = std::move(model);
            return;
        }
    Models().emplace_back(std::move(name), std::move(model));
}

const Model* ModelLibrary::Find(std::string_view name) {
    for (const auto& [n, m] : Models())
        if (n == name) return &m;
    return nullptr;
}

const std::vector<std::pair<std::string, Model>>& ModelLibrary::All() { return Models(); }

}  // namespace rl
