// HPProgress: a floating hit-point bar kept for the templates that carry it; it draws nothing.
#pragma once

#include <vector>

#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rl {

class GameObject;
class Image;
class Slider;

class HPProgress : public Component {
public:
    Ref<Image> shotImage;
    Ref<Slider> uiSlider;
    float Y = 0;
    bool isBoss = false;
    std::vector<Ref<Image>> imageBg;
    std::vector<Ref<Image>> helmetImage;
    std::vector<Ref<GameObject>> helmetObj;

    // The enemies' hit points are shown by their health component; these leave the bar as it is.
    void UpdatePosition(Vec3 /*pot*/) {}
    void UpdateProgress(float /*value*/) {}
    void Show(bool /*isPlayer*/) {}
    void Hide() {}
    float GetValue(float /*nowhp*/) { return 0; }

private:
    void Show(int /*num*/) {}

    Color initColor_;
    float speed_ = 0;
    float aimHp_ = 0;
    float nowHp_ = 0;
    int num_ = 0;
    float ratio_ = 0;
    bool isShow_ = false;
};

}  // namespace rl
