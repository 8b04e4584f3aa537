// HintSequence: teaches a new player the three moves at his first fight — stand up and fire,
// aim, take cover — one hint at a time, each up until he has done its move once. How far he got
// is stored, so every hint shows once per install, wherever he stopped. The supply guide that
// comes up at the same first stop is folded into the hint's panel, so one panel shows at a time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rl {

class GameObject;
class Text;

class HintSequence : public Component {
public:
    Ref<GameObject> panel;  // shown while a hint is up
    Ref<Text> text;
    // The supply guide panel, and the line under the hint that carries its text while both are
    // up (the guide's own panel is then not drawn). Both optional.
    Ref<GameObject> guide;
    Ref<GameObject> guideLine;
    // In order: hold to stand up and fire, drag to aim, release to take cover.
    std::vector<std::string> hints;
    // A drag this long while standing (reference pixels, 1280x720) counts as aiming.
    float dragPixels = 24;

    // The settings-store key: how many hints have been learned, 0 to 3.
    static constexpr std::string_view kKey = "Hints";
    static constexpr int kHints = 3;

    void Update(float dt) override;

private:
    void FoldGuide(bool hintShown);

    float dragged_ = 0;
    Vec2 lastPointer_;
    bool dragging_ = false;  // the finger was held while standing in the last frame
    bool wasShooting_ = false;
    int widgetsFolded_ = -1;  // the fold the guide's widgets were last set for; -1: not yet set
};

}  // namespace rl
