// ModelLibrary: named models made of one mesh per skeleton part, added by the game before the first renderer is made.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/MeshData.h"

namespace rl {

// A model dresses a rigged character: each mesh is in its part's own frame (origin at the
// part's joint), so it follows that bone rigidly. Parts the model has no mesh for are drawn as
// the rig's boxes.
struct Model {
    struct Part {
        std::string bone;
        MeshData mesh;
    };
    std::vector<Part> parts;
    const MeshData* Find(std::string_view bone) const;
    size_t triangleCount() const;
};

class ModelLibrary {
public:
    // Adds a model, or replaces the one of the same name. A renderer uploads the models there
    // are when it is made.
    static void Add(std::string name, Model model);
    // Adds a model made by `make` when it is first asked for (Find, All), so a run that draws
    // nothing never builds the meshes.
    static void Add(std::string name, std::function<Model()> make);
    // Whether there is a model of that name, without making it.
    static bool Has(std::string_view name);
    static const Model* Find(std::string_view name);
    // Every model in the order added, each made if it was not yet.
    static const std::vector<std::pair<std::string, Model>>& All();
};

}  // namespace rl
