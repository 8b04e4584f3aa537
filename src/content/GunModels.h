// GunModels: the six guns of the shop's catalogue as low-poly meshes on the soldier rig's gun bone, one ModelLibrary model each.
#pragma once

#include <array>
#include <string_view>

#include "platform/render/MeshData.h"

namespace rl {

class GunModels {
public:
    // By gun number (the shop's and the weapon list's order): the model holding only a "gun" part.
    static constexpr std::array<std::string_view, 6> kGuns{"gun-rifle", "gun-smg",        "gun-shotgun",
                                                           "gun-sniper", "gun-machinegun", "gun-launcher"};

    // Gun `number`'s mesh in the gun bone's frame: the grip at the origin (the hand), the muzzle
    // towards -y and the gun's top towards +z. An empty mesh for a number outside the catalogue.
    static MeshData Mesh(int number);

    // Adds the six models to ModelLibrary, once however often it is called.
    static void Register();
};

}  // namespace rl
