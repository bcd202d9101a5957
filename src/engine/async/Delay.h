#pragma once
// Waiting on the scheduler's unscaled clock.

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

namespace engine {

/// A task that succeeds in the first RunPending of the current scheduler at which its unscaled
/// time has advanced `milliseconds` past now; at once for 0 or less; never for infinity (wait
/// for the token). Canceling `token` first ends it as canceled and drops its timer.
Task<void> Delay(double milliseconds, CancellationToken token = {});

}  // namespace engine
