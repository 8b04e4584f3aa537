// Writes a trace line stamped with the scene's frame and time; does nothing when the run keeps no trace.
#pragma once

#include "platform/log/Trace.h"
#include "platform/scene/Scene.h"

namespace rl {

inline void TraceEvent(Scene& scene, std::string_view event, const Trace::Fields& fields = Trace::Fields::object()) {
    Trace* t = scene.services().trace;
    if (!t) return;
    t->SetClock(scene.frameCount(), scene.time());
    t->Emit(event, fields);
}

}  // namespace rl
