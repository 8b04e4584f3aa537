/*
 * Searches the scene's panels on every call, stopping at the first that is both active and
 * enabled.
 */
#include "platform/ui/ModalPanel.h"

#include "platform/resources/TypeRegistry.h"
#include "platform/scene/Scene.h"

namespace rl {

bool ModalPanel::AnyShown(Scene& scene) {
    for (Component* c : scene.ComponentsOfType<ModalPanel>())
        if (c->isActiveAndEnabled()) return true;
    return false;
}

RL_REGISTER_COMPONENT(ModalPanel) {}

}  // namespace rl
