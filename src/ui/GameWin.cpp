/*
 * Plays the win sound, fills in the reward, level, stored balance and, where both the text and a
 * tally exist, the kills, then starts a routine that reveals the coin effect. The reward is only
 * displayed here; nothing is added to the balance.
 */
#include "ui/GameWin.h"

#include <string>

#include "flow/GameManager.h"
#include "level/GameLevelData.h"
#include "platform/audio/AudioSource.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"
#include "presentation/AudioManager.h"
#include "shop/StoreKeys.h"
#include "ui/LevelTally.h"

namespace rl {

void GameWin::Awake() {
    AudioManager::instance->vitory->Play();
    GameManager& game = GameManager::Current();
    rewardCoinText->text = "+" + std::to_string(game.levelData->reward);
    levelText->text = "LEVEL " + std::to_string(game.GetCurrentLevel());
    SettingsStore* store = scene().services().store;
    // The throw leaves before the routine is started, so without a store the reward and level
    // texts are set but the coin effect is never scheduled.
    if (!store) throw DataFault("no settings store");
    coinText->text = std::to_string(store->GetInt(keys::kCoin));
    if (Text* kills = killsText.Get())
        if (LevelTally* tally = LevelTally::Find(scene())) kills->text = "KILLS " + std::to_string(tally->kills());
    StartCoroutine(ShowCoinEffect());
}

Routine GameWin::ShowCoinEffect() {
    co_await WaitSeconds(1);
    coinEffect->SetActive(true);
}

RL_REGISTER_COMPONENT(GameWin) {
    t.Field("rewardCoinText", &GameWin::rewardCoinText)
        .Field("coinText", &GameWin::coinText)
        .Field("killsText", &GameWin::killsText).Optional()
        .Field("levelText", &GameWin::levelText)
        .Field("coinEffect", &GameWin::coinEffect);
}

}  // namespace rl
