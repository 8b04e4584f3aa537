#include "ui/HintSequence.h"

#include <cmath>

#include "flow/GameManager.h"
#include "platform/input/Input.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

namespace rl {

void HintSequence::Update(float) {
    SettingsStore* store = scene().services().store;
    GameManager* gm = GameManager::instance.Get();
    if (!store || !gm) return;
    using GS = GameManager::GAME_STATE;
    const GS state = gm->currentGameState;
    const bool shooting = state == GS::SHOOTING;
    const int learned = store->GetInt(kKey);  // 0 when not stored yet
    // Hints belong to the fight at a stop: not on the walk, nor on the win or loss screens.
    const bool show = learned >= 0 && learned < kHints && learned < static_cast<int>(hints.size()) && (state == GS::COVER || shooting);
    if (panel->activeSelf() != show) panel->SetActive(show);
    FoldGuide(show);
    if (show) {
        text->text = hints[static_cast<size_t>(learned)];
        bool done = false;
        Input* input = scene().services().input;
        switch (learned) {
            case 0: done = shooting; break;
            case 1: {
                // Only the way the finger travels while held and standing counts.
                const bool held = shooting && input && input->GetMouseButton(0);
                if (held) {
                    Vec2 p = input->mousePosition();
                    if (dragging_) dragged_ += std::hypot(p.x - lastPointer_.x, p.y - lastPointer_.y);
                    lastPointer_ = p;
                }
                dragging_ = held;
                done = dragged_ >= dragPixels * UiLayout(scene().services().screenWidth, scene().services().screenHeight).scale();
                break;
            }
            default: done = wasShooting_ && state == GS::COVER; break;
        }
        if (done) store->SetInt(kKey, learned + 1);
    }
    wasShooting_ = shooting;
}

void HintSequence::FoldGuide(bool hintShown) {
    GameObject* g = guide.Get();
    GameObject* line = guideLine.Get();
    if (!g || !line) return;
    // The guide keeps its own show and hide (and its timer); only where it is drawn changes.
    const bool folded = hintShown && g->activeInHierarchy();
    if (line->activeSelf() != folded) line->SetActive(folded);
    // Only this sequence turns the guide's widgets on and off, so they are set again only when
    // the fold changes (and once at first), not walked on every frame.
    if (widgetsFolded_ != static_cast<int>(folded)) {
        std::vector<Widget*> own;
        g->GetComponentsInChildren(own, true);
        for (Widget* w : own)
            if (w->enabled() == folded) w->SetEnabled(!folded);
        widgetsFolded_ = folded;
    }
    if (!folded) return;
    Text* from = g->GetComponentInChildren<Text>();
    Text* to = line->GetComponentInChildren<Text>();
    if (from && to) to->text = from->text;
}

RL_REGISTER_COMPONENT(HintSequence) {
    t.Field("panel", &HintSequence::panel)
        .Field("text", &HintSequence::text)
        .Field("guide", &HintSequence::guide).Optional()
        .Field("guideLine", &HintSequence::guideLine).Optional()
        .Field("hints", &HintSequence::hints)
        .Field("dragPixels", &HintSequence::dragPixels);
}

}  // namespace rl
