#include "content/HeldGun.h"

#include <algorithm>

#include "content/GunModels.h"
#include "platform/render/SkinnedParts.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"

namespace rl {

RL_REGISTER_COMPONENT(HeldGun) {
    t.Field("model", &HeldGun::model).Rule([](HeldGun& h, LoadContext& ctx) {
        if (std::find(GunModels::kGuns.begin(), GunModels::kGuns.end(), h.model) == GunModels::kGuns.end()) {
            ctx.field = "model";
            ctx.Fail("\"" + h.model + "\" is no gun model");
        }
    });
}

void HeldGun::OnEnable() {
    if (auto* look = gameObject().GetComponentInParent<SkinnedParts>()) look->heldModel = model;
}

void HeldGun::OnDisable() {
    // Only the gun in hand takes its look away: the next gun may already have put on its own.
    if (auto* look = gameObject().GetComponentInParent<SkinnedParts>(); look && look->heldModel == model) look->heldModel.clear();
}

}  // namespace rl
