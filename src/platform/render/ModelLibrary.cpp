/*
 * Stores named models in one list and, under the same indices, the functions that can still build
 * them. EntryOf grows both lists together, and Made runs a stored function the first time its
 * model is asked for. Adding under an existing name keeps the index and replaces the content.
 */
#include "platform/render/ModelLibrary.h"

namespace rl {

namespace {
std::vector<std::pair<std::string, Model>>& Models() {
    static std::vector<std::pair<std::string, Model>> models;
    return models;
}
// Beside Models(), by index: how to make a model not made yet (empty once made).
std::vector<std::function<Model()>>& Makers() {
    static std::vector<std::function<Model()>> makers;
    return makers;
}
Model& Made(size_t i) {
    auto& makers = Makers();
    if (makers[i]) {
        // The function is taken out and cleared before it runs, so a lookup of the same name from
        // inside it returns the empty model instead of recursing.
        std::function<Model()> make = std::move(makers[i]);
        makers[i] = nullptr;
        Models()[i].second = make();
    }
    return Models()[i].second;
}
size_t IndexOf(std::string_view name) {
    const auto& models = Models();
    for (size_t i = 0; i < models.size(); ++i)
        if (models[i].first == name) return i;
    return models.size();
}
// The entry of `name`, added empty when there is none.
size_t EntryOf(std::string name) {
    const size_t i = IndexOf(name);
    if (i == Models().size()) {
        Models().emplace_back(std::move(name), Model{});
        Makers().emplace_back();
    }
    return i;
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
    const size_t i = EntryOf(std::move(name));
    Models()[i].second = std::move(model);
    Makers()[i] = nullptr;
}

void ModelLibrary::Add(std::string name, std::function<Model()> make) {
    const size_t i = EntryOf(std::move(name));
    Models()[i].second = Model{};
    Makers()[i] = std::move(make);
}

bool ModelLibrary::Has(std::string_view name) { return IndexOf(name) < Models().size(); }

const Model* ModelLibrary::Find(std::string_view name) {
    const size_t i = IndexOf(name);
    // The pointer leads into the list, so it holds only until an Add with a new name makes the
    // list grow.
    return i < Models().size() ? &Made(i) : nullptr;
}

const std::vector<std::pair<std::string, Model>>& ModelLibrary::All() {
    // The size is read again on each pass, so models added by a maker are made too.
    for (size_t i = 0; i < Models().size(); ++i) Made(i);
    return Models();
}

}  // namespace rl
