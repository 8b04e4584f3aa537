/*
 * Plays the loss sound, then writes the stored coin balance and, where both the text and a tally
 * exist, the kill count. The sound comes before the store check, so a scene without a settings
 * store still starts it and then throws DataFault.
 */
#include "ui/GameLose.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"
#include "presentation/AudioManager.h"
#include "shop/StoreKeys.h"
#include "ui/LevelTally.h"

namespace rl {

void GameLose::Start() {
    AudioManager::instance->lose->Play();
    SettingsStore* store = scene().services().store;
    if (!store) throw DataFault("no settings store");
    coinText->text = std::to_string(store->GetInt(keys::kCoin));
    if (Text* kills = killsText.Get())
        if (LevelTally* tally = LevelTally::Find(scene())) kills->text = "KILLS " + std::to_string(tally->kills());
}

RL_REGISTER_COMPONENT(GameLose) {
    t.Field("coinText", &GameLose::coinText)
        .Field("killsText", &GameLose::killsText).Optional();
}

}  // namespace rl
