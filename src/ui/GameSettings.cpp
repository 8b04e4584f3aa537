/*
 * Reads the player's options from the settings store as whole numbers and turns them into engine
 * values. Get and Step find an option in one table by its Id and pass its number through
 * Normalise. Step only writes to the store, so a change reaches the camera, audio or display at
 * the next Apply.
 */
#include "ui/GameSettings.h"

#include <algorithm>

#include "camera/GameCamera.h"
#include "flow/GameManager.h"
#include "platform/audio/AudioBackend.h"
#include "platform/resources/SceneLoader.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "ui/GameMenu.h"
#include "ui/UIManager.h"

namespace rl {

namespace {
// In the order of Id. Percentages are whole numbers so the store keeps integers.
constexpr std::array<GameSettings::Option, GameSettings::kCount> kOptions{{
    {"AimSensitivity", 100, 25, 300, 25},
    {"InvertAim", 0, 0, 1, 1},
    {"MusicVolume", 100, 0, 100, 10},
    {"EffectsVolume", 100, 0, 100, 10},
    {"CameraShake", 1, 0, 1, 1},
    {"LeftHanded", 0, 0, 1, 1},
    {"FrameRateCap", 60, 30, 60, 30},
    {"Vibration", 1, 0, 1, 1},
}};

int Normalise(const GameSettings::Option& o, int v) {
    // Clamping first keeps the difference from going negative; the whole division then drops to
    // the step below. An aim sensitivity of 110 gives 25 + 85 / 25 * 25 = 100.
    v = std::clamp(v, o.min, o.max);
    return o.min + (v - o.min) / o.step * o.step;
}
}  // namespace

const GameSettings::Option& GameSettings::Of(Id id) { return kOptions[static_cast<size_t>(id)]; }

int GameSettings::Get(const SettingsStore& store, Id id) {
    const Option& o = Of(id);
    return store.HasKey(o.key) ? Normalise(o, store.GetInt(o.key)) : o.defaultValue;
}

int GameSettings::Step(SettingsStore& store, Id id, int direction) {
    const Option& o = Of(id);
    int now = Get(store, id);
    // The frame-rate cap, 30 to 60 in steps of 30, also counts as two values and flips whatever
    // the direction. Longer ranges stop at their ends: 300 + 25 is clamped back to 300.
    int next = o.max - o.min == o.step ? (now == o.max ? o.min : o.max)  // two values: flip
                                       : Normalise(o, now + (direction > 0 ? o.step : -o.step));
    store.SetInt(o.key, next);
    return next;
}

float GameSettings::AimMultiplier(const SettingsStore& store) {
    return static_cast<float>(Get(store, Id::AimSensitivity)) / 100.0f;
}

void GameSettings::Apply(Scene& scene) {
    SettingsStore* store = scene.services().store;
    if (!store) return;
    SceneLoader::SetTargetFrameRate(Get(*store, Id::FrameRateCap));
    // A hand-set safe-area inset (percent of the long side, 0 to 10) for a screen whose notch
    // the default does not clear; without it the widgets' default holds.
    if (store->HasKey(kSafeAreaKey)) scene.services().safeAreaInset = static_cast<float>(std::clamp(store->GetInt(kSafeAreaKey), 0, 10)) / 100.0f;
    if (AudioBackend* audio = scene.services().audio)
        audio->SetGroupVolumes(static_cast<float>(Get(*store, Id::EffectsVolume)) / 100.0f,
                               static_cast<float>(Get(*store, Id::MusicVolume)) / 100.0f);
    GameManager* gm = GameManager::instance.Get();
    // Frame rate and sound are already set by now. The camera and display belong to a game, so
    // they are touched only when the current manager lives in this very scene.
    if (!gm || &gm->scene() != &scene) return;
    if (GameCamera* cam = gm->camScript.Get()) {
        cam->aimSensitivity = AimMultiplier(*store);
        cam->invertVertical = Get(*store, Id::InvertAim) != 0;
    }
    if (UIManager* ui = gm->uiManager.Get())
        if (GameMenu* hud = ui->gameMenu.Get()) hud->SetMirrored(Get(*store, Id::LeftHanded) != 0);
}

}  // namespace rl
