// SettingsMenu: the settings screen — one row per option with its value, stepped by the row's
// buttons; every change is stored and applied at once.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rl {

class Text;

class SettingsMenu : public Component {
public:
    // The value labels, one per option in the order of GameSettings::Id.
    std::vector<Ref<Text>> valueTexts;

    void OnEnable() override;
    // Steps option `option` (a GameSettings::Id) up or down; toggles flip either way.
    void Increase(int option);
    void Decrease(int option);
    void Close();

    // What a value label reads for an option's value ("x1.25", "ON", "80%", "30 FPS").
    static std::string ValueText(int option, int value);

private:
    void Change(int option, int direction);
    void Refresh();
};

}  // namespace rl
