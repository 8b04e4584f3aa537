/*
 * Turns a button press into one step of a stored option: Change steps it in the settings store,
 * applies the settings to the scene and rewrites the labels from the store. Options arrive as
 * plain ints and pass a range check before they are used as a GameSettings::Id.
 */
#include "ui/SettingsMenu.h"

#include <cstdio>

#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"
#include "ui/GameSettings.h"

namespace rl {

namespace {
using Id = GameSettings::Id;

// For changes, which cannot go on without a store; Refresh instead leaves the labels as they are.
SettingsStore& Store(Scene& scene) {
    SettingsStore* s = scene.services().store;
    if (!s) throw DataFault("no settings store");
    return *s;
}

Id ToId(int option) {
    if (option < 0 || option >= GameSettings::kCount) throw DataFault("no option " + std::to_string(option));
    return static_cast<Id>(option);
}
}  // namespace

std::string SettingsMenu::ValueText(int option, int value) {
    switch (ToId(option)) {
        case Id::AimSensitivity: {
            char buf[16];
            // The value is in hundredths: 125 splits into 1 and 25 for "x1.25", and the zero
            // padding makes 105 read "x1.05", not "x1.5".
            std::snprintf(buf, sizeof buf, "x%d.%02d", value / 100, value % 100);
            return buf;
        }
        case Id::MusicVolume:
        case Id::EffectsVolume: return std::to_string(value) + "%";
        case Id::FrameRateCap: return std::to_string(value) + " FPS";
        default: return value ? "ON" : "OFF";
    }
}

void SettingsMenu::OnEnable() { Refresh(); }

void SettingsMenu::Increase(int option) { Change(option, 1); }
void SettingsMenu::Decrease(int option) { Change(option, -1); }
void SettingsMenu::Close() { gameObject().SetActive(false); }

void SettingsMenu::Change(int option, int direction) {
    GameSettings::Step(Store(scene()), ToId(option), direction);
    GameSettings::Apply(scene());
    Refresh();
}

void SettingsMenu::Refresh() {
    SettingsStore* store = scene().services().store;
    if (!store) return;
    // Stops at the shorter of the option count and the label list, so a screen may carry fewer
    // labels.
    for (int i = 0; i < GameSettings::kCount && i < static_cast<int>(valueTexts.size()); ++i)
        if (Text* t = valueTexts[static_cast<size_t>(i)].Get()) t->text = ValueText(i, GameSettings::Get(*store, ToId(i)));
}

RL_REGISTER_COMPONENT(SettingsMenu) {
    t.Field("valueTexts", &SettingsMenu::valueTexts)
        .Op("Increase", &SettingsMenu::Increase)
        .Op("Decrease", &SettingsMenu::Decrease)
        .Op("Close", &SettingsMenu::Close);
}

}  // namespace rl
