// GameTypes: registers the game's components with a type registry, after the engine's own
// (RegisterPlatformTypes), so levels, templates and scenes can name them.
#pragma once

namespace rl {

class TypeRegistry;

// Registers the engine's components too (game data always names both), and adds the game's
// sprites to the engine's sprite bank.
void RegisterGameTypes(TypeRegistry& registry);

}  // namespace rl
