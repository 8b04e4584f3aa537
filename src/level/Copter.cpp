#include "level/Copter.h"

namespace rl {

// The flight itself (approach, drop, leave) is not built yet; the type is not registered, so no
// level can use a helicopter until it is (levels that need one are refused at load).
void Copter::ActiveCop() {}

}  // namespace rl
