/*
 * Collects the textures and sprites queued for a scene's frame, and hands out a shared empty list
 * while a modal panel shows, leaving the queued items in place.
 */
#include "platform/render/Overlay.h"

#include "platform/ui/ModalPanel.h"

namespace rl {

const std::vector<Overlay::Item>& Overlay::items() const {
    static const std::vector<Item> none;
    return ModalPanel::AnyShown(scene_) ? none : items_;
}

void Overlay::DrawTexture(Scene& scene, const Rect& rect, TextureId texture, const Color& tint) {
    scene.System<Overlay>().items_.push_back({rect, texture, {}, tint});
}

void Overlay::DrawSprite(Scene& scene, const Rect& rect, std::string_view sprite, const Color& tint) {
    scene.System<Overlay>().items_.push_back({rect, 0, std::string(sprite), tint});
}

}  // namespace rl
