// MeshRenderer: draws a primitive shape (box, plane, cylinder, sphere, capsule) at its object with its own material.
#pragma once

#include "platform/math/Vec3.h"
#include "platform/render/Material.h"
#include "platform/render/MeshData.h"
#include "platform/scene/Component.h"

namespace rl {

class GameObject;

class MeshRenderer : public Component {
public:
    MeshShape mesh = MeshShape::Box;
    Vec3 size{1, 1, 1};  // extent in the object's local space
    Vec3 center;         // offset of the shape's centre in local space
    Color color{0.8f, 0.8f, 0.8f, 1};
    Color emissionColor{1, 1, 1, 1};
    bool emission = false;  // start with "_EMISSION" on
    bool castShadow = false;

    // This renderer's own material, made from the fields above on first use; changing it
    // changes this object only.
    Material& material();
    const Material& material() const { return const_cast<MeshRenderer*>(this)->material(); }

    // The material of the first renderer (a MeshRenderer or SkinnedParts) on `obj` or beneath
    // it, or nullptr: where game code flashes or recolours whatever draws an object.
    static Material* FindMaterial(GameObject& obj);

private:
    Material material_;
    bool materialReady_ = false;
};

}  // namespace rl
