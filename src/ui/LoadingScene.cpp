/*
 * Registers one field and two operations by name; both operations have empty bodies, so calling
 * them changes nothing.
 */
#include "ui/LoadingScene.h"

#include "platform/resources/TypeRegistry.h"
#include "platform/ui/Image.h"

namespace rl {

RL_REGISTER_COMPONENT(LoadingScene) {
    t.Field("filled_image", &LoadingScene::filled_image).Op("HideFake", &LoadingScene::HideFake).Op("StartLoad", &LoadingScene::StartLoad);
}

}  // namespace rl
