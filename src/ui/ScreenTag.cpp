#include "ui/ScreenTag.h"

#include "flow/TraceEvents.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"

namespace rl {

void ScreenTag::OnEnable() { Note(true); }

void ScreenTag::OnDisable() {
    // Only hiding counts: a screen taken down with its scene was never hidden.
    if (!gameObject().activeInHierarchy()) Note(false);
}

void ScreenTag::Note(bool shown) { TraceEvent(scene(), "screen", {{"name", screenName}, {"shown", shown}}); }

RL_REGISTER_COMPONENT(ScreenTag) {
    t.Field("screenName", &ScreenTag::screenName).Rule([](ScreenTag& s, LoadContext& ctx) {
        if (s.screenName.empty()) {
            ctx.field = "screenName";
            ctx.Fail("must name the screen");
        }
    });
}

}  // namespace rl
