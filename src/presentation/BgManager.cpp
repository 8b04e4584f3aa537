/*
 * Makes the component available to scene data by name: its three material lists and object list as
 * fields, and its two empty operations as callable entries.
 */
#include "presentation/BgManager.h"

#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"

namespace rl {

RL_REGISTER_COMPONENT(BgManager) {
    t.Field("matArry0", &BgManager::matArry0)
        .Field("matArry1", &BgManager::matArry1)
        .Field("matArry2", &BgManager::matArry2)
        .Field("planeObj", &BgManager::planeObj)
        .Op("InitScene", &BgManager::InitScene)
        .Op("HideAll", &BgManager::HideAll);
}

}  // namespace rl
