/*
 * Holds the clock pointer and stores a negative time scale as 0.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

TimeState* Time::s_state = nullptr;

void Time::SetTimeScale(float scale) { State().timeScale = scale < 0 ? 0.0 : static_cast<double>(scale); }

}  // namespace engine
