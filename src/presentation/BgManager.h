// BgManager: a holder of background materials and objects; its operations have no effect.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rl {

class GameObject;

class BgManager : public Component {
public:
    std::vector<std::string> matArry0;
    std::vector<std::string> matArry1;
    std::vector<std::string> matArry2;
    std::vector<Ref<GameObject>> planeObj;

    void InitScene(int /*type*/) {}
    void HideAll() {}
};

}  // namespace rl
