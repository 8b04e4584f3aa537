// GameSprites: Ridgeline's interface sprites (crosshair, weapon icons, coin, heart, shield ...) as coverage shapes, added to the engine's SpriteLibrary.
#pragma once

namespace rl {

// The shapes are code, not images: each is an exact inside test sampled at whatever size is
// asked for (the atlas cells and the overlay textures differ), so edges stay smooth at any size.
class GameSprites {
public:
    // Adds every game sprite to SpriteLibrary, once however often it is called; RegisterGameTypes
    // calls it, so every program that registers the game has its sprites before an atlas is built.
    static void Register();
};

}  // namespace rl
