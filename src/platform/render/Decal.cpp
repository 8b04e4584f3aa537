/*
 * Adds up a decal's age each frame, destroys its object once a positive lifetime is reached, and
 * derives the drawn alpha from the time left.
 */
#include "platform/render/Decal.h"

#include <algorithm>

#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/FrameTime.h"

namespace rl {

RL_REGISTER_COMPONENT(Decal) {
    t.Field("size", &Decal::size).Field("color", &Decal::color).Field("lifetime", &Decal::lifetime).Field("fadeTime", &Decal::fadeTime);
    t.Rule([](Decal& d, LoadContext& ctx) {
        if (d.size <= 0) ctx.Fail("size: must be positive");
        if (d.lifetime < 0 || d.fadeTime < 0) ctx.Fail("lifetime/fadeTime: must not be negative");
    });
}

void Decal::Update(float dt) {
    age_ += dt;
    if (lifetime > 0 && FrameTime::Reached(age_, lifetime)) scene().Destroy(&gameObject());
}

Color Decal::CurrentColor() const {
    Color c = color;
    if (lifetime > 0 && fadeTime > 0) {
        // With lifetime 10 and fadeTime 0.5, age 9.75 leaves 0.25 and halves the alpha. A fadeTime
        // longer than the lifetime starts the decal already faded.
        float left = static_cast<float>(lifetime - age_);
        c.a *= std::clamp(left / fadeTime, 0.0f, 1.0f);
    }
    return c;
}

}  // namespace rl
