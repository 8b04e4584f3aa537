/*
 * Registers the bar's fields and its Hide operation by name for the templates that carry it; the
 * component's methods, all defined in its header, are empty or return 0.
 */
#include "ui/HPProgress.h"

#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace rl {

RL_REGISTER_COMPONENT(HPProgress) {
    t.Field("shotImage", &HPProgress::shotImage)
        .Field("uiSlider", &HPProgress::uiSlider)
        .Field("Y", &HPProgress::Y)
        .Field("isBoss", &HPProgress::isBoss)
        .Field("imageBg", &HPProgress::imageBg)
        .Field("helmetImage", &HPProgress::helmetImage)
        .Field("helmetObj", &HPProgress::helmetObj)
        .Op("Hide", &HPProgress::Hide);
}

}  // namespace rl
