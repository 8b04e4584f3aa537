// VehicleModels: the low-poly armed car (body, turret, damage overlays, wreck), the player's jeep and its gun, and the helicopter with its rotors.
#pragma once

#include <array>
#include <string_view>

namespace rl {

// Every model is a single "body" part drawn by a ModelView, in the frame of the template object
// that carries it (metres, +z forward). Panels meant to take the theme's vehicle paint are built
// near white, so the paint multiplied in gives them its colour; metal, glass and tyres are built
// lighter than they should look, as the paint darkens them too.
class VehicleModels {
public:
    static constexpr std::array<std::string_view, 11> kNames{
        "car-body", "car-turret", "car-damage1", "car-damage2", "car-wreck", "jeep-body",
        "jeep-gun", "copter-body", "copter-rotor", "copter-tail-rotor", "copter-skids"};

    // Adds the models to ModelLibrary (replacing any of the same name).
    static void Register();
};

}  // namespace rl
