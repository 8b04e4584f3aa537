// Overlay: textures and sprites that game code puts on screen for the current frame (the crosshair,
// hit marks, floating bars), drawn over the widgets but never over a panel that covers the game.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vec3.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Widget.h"

namespace rl {

// A GL texture name made by Renderer::CreateTexture or Renderer::SpriteTexture; 0 is none.
using TextureId = uint32_t;

class Overlay : public SceneSystem {
public:
    explicit Overlay(Scene& scene) : scene_(scene) {}

    struct Item {
        Rect rect;
        TextureId texture = 0;  // used when `sprite` is empty
        std::string sprite;     // a SpriteLibrary name
        Color tint{1, 1, 1, 1};
    };

    // Queues a texture or a sprite for this frame; call from OnGUI every frame it should show.
    static void DrawTexture(Scene& scene, const Rect& rect, TextureId texture, const Color& tint = {1, 1, 1, 1});
    static void DrawSprite(Scene& scene, const Rect& rect, std::string_view sprite, const Color& tint = {1, 1, 1, 1});

    // What to draw now: nothing while a ModalPanel shows, so a mark of the game never lies over
    // a menu (also the marks kept from before a pause).
    const std::vector<Item>& items() const;
    // A new frame drops the last frame's items (what is on screen while paused stays).
    void EarlyStage(float) override { items_.clear(); }

private:
    Scene& scene_;
    std::vector<Item> items_;
};

}  // namespace rl
