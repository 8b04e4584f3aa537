#include "player/JeepCar.h"

namespace rl {

// The vehicle gun is not built yet; the type is not registered, so car levels are refused at
// load until it is.
void JeepCar::Init() {}

}  // namespace rl
