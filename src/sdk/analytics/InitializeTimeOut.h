#pragma once
// The time-out side of the managers' initialisation race: whichever of the backend's answer and
// the time-out comes first completes the initialisation task; the other runs on, and its
// completion is refused.

#include "engine/async/TaskCompletionSource.h"

namespace Ambrix::Internal {

/// `timeOut` seconds as whole milliseconds, truncated (multiplied in float, as given); infinity
/// (no limit) for a negative or NaN time-out.
double TimeOutMilliseconds(float timeOut);

/// Completes `finished` once `timeOut` seconds of the scheduler's unscaled time have passed (at
/// once for zero), unless it has been completed by then. Needs a current TaskScheduler.
void CompleteAtTimeOut(engine::TaskCompletionSource<void> finished, float timeOut);

}  // namespace Ambrix::Internal
