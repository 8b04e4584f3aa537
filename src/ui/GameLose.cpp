#include "ui/GameLose.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"
#include "presentation/AudioManager.h"
#include "shop/StoreKeys.h"

namespace rl {

void GameLose::Start() {
    AudioManager::instance->lose->Play();
    SettingsStore* store = scene().services().store;
    if (!store) throw DataFault("no settings store");
    coinText->text = std::to_string(store->GetInt(keys::kCoin));
}

RL_REGISTER_COMPONENT(GameLose) { t.Field("coinText", &GameLose::coinText); }

}  // namespace rl
