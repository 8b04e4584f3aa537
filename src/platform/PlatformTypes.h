// PlatformTypes: registers the engine's own components (widgets, sound, colliders, rendering,
// navigation, animation) with a type registry, so scene data can name them.
#pragma once

namespace rl {

class TypeRegistry;

void RegisterPlatformTypes(TypeRegistry& registry);

}  // namespace rl
