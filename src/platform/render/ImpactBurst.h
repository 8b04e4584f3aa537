// ImpactBurst: at a bullet's mark, the puff that suits what was struck — blood specks from a body, sparks from metal, dust from anything else.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rl {

class GameObject;

// Sits on a mark that faces into the surface it lies on (its forward points in). Before its first
// frame it looks along its forward for the collider it lies on and plays the effects beneath the
// matching child object. Drawing only: it changes nothing the game reads.
class ImpactBurst : public Component {
public:
    enum class Surface { Dust, Flesh, Metal };

    Ref<GameObject> dust;   // ground, walls, cover
    Ref<GameObject> flesh;  // an animated body
    Ref<GameObject> metal;  // an object named like one of metalNames
    // An object, or one of its parents, whose name starts with one of these rings as metal.
    std::vector<std::string> metalNames;

    void Start() override;

    // What `struck` is made of: flesh when it or a parent carries an animated body, metal when one
    // of them is named after `metalNames`, otherwise dust.
    static Surface SurfaceOf(const GameObject& struck, const std::vector<std::string>& metalNames);
};

}  // namespace rl
