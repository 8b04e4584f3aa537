// GameSettings: the player's options — their keys in the settings store, defaults and ranges,
// and applying them to the running scene (aim, sound, frame rate, camera shake, HUD side).
#pragma once

#include <array>
#include <string_view>

namespace rl {

class Scene;
class SettingsStore;

class GameSettings {
public:
    enum class Id { AimSensitivity, InvertAim, MusicVolume, EffectsVolume, CameraShake, LeftHanded, FrameRateCap, Vibration };
    static constexpr int kCount = 8;
    // Not on the settings screen: set by hand in settings.json for a screen with a deep notch.
    static constexpr std::string_view kSafeAreaKey = "SafeAreaInset";

    struct Option {
        std::string_view key;  // the settings-store key
        int defaultValue;      // what an absent key means
        int min, max, step;    // a toggle is 0..1 in steps of 1; the frame-rate cap is 30 or 60
    };
    static const Option& Of(Id id);

    // The stored value, or the default when absent; a hand-edited value outside the range is
    // brought into it (and onto the option's steps).
    static int Get(const SettingsStore& store, Id id);
    // Moves the option one step up (direction > 0) or down and stores it; a toggle flips. The
    // value stays within the range. Returns the new value.
    static int Step(SettingsStore& store, Id id, int direction);

    // The aim speed multiplier: 1 at the default (the aim turns exactly as without settings).
    static float AimMultiplier(const SettingsStore& store);
    // Pushes every option into the scene: the camera's aim, the audio group volumes, the frame
    // rate, and the HUD's side. Safe on a scene without a game (the main menu).
    static void Apply(Scene& scene);
};

}  // namespace rl
