/*
 * Writes the game's numbers into the in-level widgets and runs the supply stop. A pick goes
 * through TakeSupply, which checks the game state and calls ShowSupply; that reloads the supply,
 * rebuilds the weapon bar from the store, selects the first slot and calls the player's
 * ActiveWave, and only then is the pick's own reward given. The bar's slots hold positions in the
 * soldier's weapon list, which supplies the icons. Two routines run alongside: the low hit-point
 * blink and the timed hiding of the guide panel.
 */
#include "ui/GameMenu.h"

#include "flow/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenDamage.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "player/ShootController.h"
#include "player/WeaponPlayer.h"
#include "presentation/AudioManager.h"
#include "shop/StoreKeys.h"
#include "shop/SupplyManager.h"

namespace rl {

namespace {
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kRed{1, 0, 0, 1};
}  // namespace

void GameMenu::SetLevelText(int level) { levelText->text = "LEVEL " + std::to_string(level); }
void GameMenu::SetCoinText(int coin) { coinText->text = std::to_string(coin); }
void GameMenu::SetEnemiesTotal(int enemiesTotal) { enemiesTotalText->text = std::to_string(enemiesTotal); }

void GameMenu::SetPlayerHPFill(float hp) {
    // The slider still holds the previous value here, so the comparison must come before it is
    // overwritten: going from 0.8 to 0.6 plays the sound, going from 0.6 to 1 does not.
    if (hp < playHPFill->value && !hitSound.empty()) PlayClipFlat(scene(), hitSound);
    playHPFill->value = hp;
    Player->Flash(DamageAmount);
    if (!playHPFillImage) return;
    if (hp < 0.3f) {
        // Further hits at low hit points, say 0.25 and then 0.1, leave the running blink alone; a
        // second routine would fight the first over the same colour.
        if (!scene().routines().IsRunning(blinkRoutine)) blinkRoutine = StartCoroutine(BlinkHPColor());
    } else {
        // The blink never ends by itself, so it is stopped here, and green is set again because it
        // may have stopped on red.
        if (scene().routines().IsRunning(blinkRoutine)) StopCoroutine(blinkRoutine);
        blinkRoutine = {};
        playHPFillImage->color = kGreen;
    }
}

// Begins on red, as the flag starts false, and swaps colour every 0.3 seconds until
// SetPlayerHPFill stops it.
Routine GameMenu::BlinkHPColor() {
    bool flag = false;
    for (;;) {
        playHPFillImage->color = flag ? kGreen : kRed;
        flag = !flag;
        co_await WaitSeconds(0.3);
    }
}

void GameMenu::ActiveSegment(int level) {
    // `level` is a count, not an index: with 3, segments 0 to 2 show and the rest hide. Zero hides
    // them all, and a count beyond the list shows them all.
    for (size_t i = 0; i < segmentList.size(); ++i) segmentList[i].bulletRoot->SetActive(static_cast<int>(i) < level);
}

void GameMenu::ShowProcessingInWave(int waveIndex, float processing) {
    At(segmentList, waveIndex).bulletProcessing->fillAmount = processing;
}

void GameMenu::HideSupplyItemRoot() { itemRoot->SetActive(false); }

void GameMenu::ShowSupply(bool) {
    GameManager& gm = GameManager::Current();
    // The order matters: LoadWeaponSupply reads the supply manager's slots, so they are loaded
    // first, and SelectWeapon arms the gun number that the rebuilt bar holds.
    gm.supplyManager->LoadSupply();
    LoadWeaponSupply();
    gm.player->InitSupply();
    SelectWeapon(0);
    gm.player->ActiveWave();
    SettingsStore* store = scene().services().store;
    if (store && store->GetInt(keys::kGuide) == 0) {
        guidePanel->SetActive(true);
        // Stored as soon as the panel opens, so later stops skip the guide even if the three
        // seconds are cut short.
        store->SetInt(keys::kGuide, 1);
        StartCoroutine(HideGuidePanel());
    }
}

Routine GameMenu::HideGuidePanel() {
    co_await WaitSeconds(3);
    guidePanel->SetActive(false);
}

void GameMenu::LoadWeaponSupply() {
    // The bar is rebuilt from the store at every stop: the list starts empty and every slot is
    // shown or hidden anew, so a stop never shows stale or duplicated guns.
    SettingsStore* store = scene().services().store;
    if (!store) throw DataFault("no settings store");
    // A gun number is a position in the soldier's weapon list; a stored number outside it is an
    // empty slot, so the stop never arms a gun that does not exist.
    const auto& weapons = GameManager::Current().player->shootController->weaponsResource;
    const IsGun isGun = [&](int gun) { return gun >= 0 && gun < static_cast<int>(weapons.size()); };
    gunSlotData.clear();
    LoadSlotData(*store, gunSlotData, isGun);
    SupplyManager& supply = *GameManager::Current().supplyManager;
    // The length of gunSlotData only decides how many slots show; the gun number comes from the
    // supply manager's slot at the same position. With two entries, slots 0 and 1 are shown and
    // later ones hidden.
    for (size_t i = 0; i < weaponSlotList.size(); ++i) {
        WeaponSlot& slot = weaponSlotList[i];
        if (i < gunSlotData.size()) {
            slot.index = SlotGun(At(supply.slot, static_cast<long long>(i)), isGun);
            slot.item->SetActive(true);
            SetWeaponSlot(slot.index, slot);
        } else {
            slot.item->SetActive(false);
        }
    }
}

void GameMenu::Update(float) {
    if (!startGunIcon || !startGunIcon->gameObject().activeInHierarchy()) return;
    const SettingsStore* store = scene().services().store;
    if (!store) return;
    // The bar's first slot shows the gun stored under "Slot1" (gun 0 when that names no gun), and
    // the first stop arms it.
    const auto& weapons = GameManager::Current().player->shootController->weaponsResource;
    const IsGun isGun = [&](int gun) { return gun >= 0 && gun < static_cast<int>(weapons.size()); };
    int gun = SlotGun(store->GetInt(keys::Indexed(keys::kSlotPrefix, 1)), isGun);
    // With an empty weapon list even the fallback gun 0 is out of range, so the number is checked
    // again before the list is read.
    if (isGun(gun)) startGunIcon->sprite = At(weapons, gun)->weaponIcon;
}

void GameMenu::SetWeaponSlot(int value, WeaponSlot& slot) {
    // A negative number marks an empty slot: its icon is hidden but its item stays shown. A filled
    // slot turns the icon on again, since an earlier stop may have hidden it.
    if (value < 0) {
        slot.icon->gameObject().SetActive(false);
        return;
    }
    slot.icon->gameObject().SetActive(true);
    slot.icon->sprite = At(GameManager::Current().player->shootController->weaponsResource, value)->weaponIcon;
}

// `index` is a position in the bar, not a gun number: if slot 1 holds gun 4, SelectWeapon(1)
// switches to gun 4. Every mark is cleared first so that the previous choice does not stay lit.
void GameMenu::SelectWeapon(int index) {
    for (auto& slot : weaponSlotList) slot.selectedObj->SetActive(false);
    WeaponSlot& chosen = At(weaponSlotList, index);
    chosen.selectedObj->SetActive(true);
    // The slot selects the gun it shows.
    GameManager::Current().player->shootController->SwitchWeapon(chosen.index);
}

bool GameMenu::TakeSupply(const TemplateRef& effect) {
    GameManager& gm = GameManager::Current();
    // Only a living soldier at a stop takes supplies. Anywhere else the supply step would put the
    // game into cover: back into play after a win, a soldier at 0 hit points fighting on during
    // the loss sequence, the fight started under the start panel.
    using S = GameManager::GAME_STATE;
    S state = gm.currentGameState;
    if (state != S::SUPPLY && state != S::COVER && state != S::SHOOTING) return false;
    if (effect) {
        if (Resources* res = scene().services().resources)
            res->Instantiate(scene(), *effect.tmpl, nullptr, gm.player->transform().position(), Quat::Identity());
    }
    AudioManager::instance->supply->Play();
    // Runs before the caller gives its reward, so a hat or shield goes to a player who has already
    // been through InitSupply.
    ShowSupply(false);
    return true;
}

void GameMenu::GetCoin() {
    if (!TakeSupply(coinEffect)) return;
    GameManager::Current().AddBonusCoin(20);
    GameManager::Current().ShowCoinUI();
}

void GameMenu::GetHat() {
    if (!TakeSupply(hatEffect)) return;
    GameManager::Current().player->GetHat();
}

void GameMenu::GetShield() {
    if (!TakeSupply(shieldEffect)) return;
    GameManager::Current().player->GetShield();
}

void GameMenu::SetMirrored(bool mirrored) {
    // Mirroring twice restores the original layout, so a repeated call with the same side must do
    // nothing or it would flip the display back.
    if (mirrored == mirrored_) return;
    mirrored_ = mirrored;
    std::vector<Widget*> widgets;
    gameObject().GetComponentsInChildren(widgets, true);
    for (Widget* w : widgets) {
        // For example, an anchor of 0.25 becomes 0.75, an offset of 40 becomes -40, and a text
        // alignment of 0 becomes 2 while 1 stays.
        w->anchor.x = 1 - w->anchor.x;
        w->pivot.x = 1 - w->pivot.x;
        w->offset.x = -w->offset.x;
        if (auto* t = dynamic_cast<Text*>(w)) t->alignment = 2 - t->alignment;
    }
}

RL_REGISTER_COMPONENT(GameMenu) {
    t.Field("levelText", &GameMenu::levelText)
        .Field("coinText", &GameMenu::coinText)
        .Field("enemiesTotalText", &GameMenu::enemiesTotalText)
        .Field("playHPFill", &GameMenu::playHPFill)
        .Field("playHPFillImage", &GameMenu::playHPFillImage)
        .Field("segmentList", &GameMenu::segmentList)
        .Field("gunSlotData", &GameMenu::gunSlotData)
        .Field("weaponSlotList", &GameMenu::weaponSlotList)
        .Field("itemRoot", &GameMenu::itemRoot)
        .Field("supplyPanel", &GameMenu::supplyPanel)
        .Field("guidePanel", &GameMenu::guidePanel)
        .Field("coinEffect", &GameMenu::coinEffect).Optional()
        .Field("hatEffect", &GameMenu::hatEffect).Optional()
        .Field("shieldEffect", &GameMenu::shieldEffect).Optional()
        .Field("DamageAmount", &GameMenu::DamageAmount)
        .Field("Player", &GameMenu::Player)
        .Field("hitSound", &GameMenu::hitSound)
        .Field("startGunIcon", &GameMenu::startGunIcon).Optional()
        .Op("SelectWeapon", &GameMenu::SelectWeapon)
        .Op("GetCoin", &GameMenu::GetCoin)
        .Op("GetHat", &GameMenu::GetHat)
        .Op("GetShield", &GameMenu::GetShield)
        .Op("GetHatRW", &GameMenu::GetHatRW)
        .Op("GetShieldRW", &GameMenu::GetShieldRW)
        .Op("ShowSupply", &GameMenu::ShowSupply)
        .Op("LoadWeaponSupply", &GameMenu::LoadWeaponSupply);
}

}  // namespace rl
