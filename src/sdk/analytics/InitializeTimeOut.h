#pragma once
// The time-out side of the managers' initialisation race: whichever of the backend's answer and
// the time-out comes first completes the initialisation task; the other runs on, and its
// completion is refused.

#include "engine/async/TaskCompletionSource.h"

#include <string>

namespace Ambrix::Internal {

/// `timeOut` seconds as whole milliseconds, truncated (multiplied in float, as given); infinity
/// (no limit) for a negative or NaN time-out.
double TimeOutMilliseconds(float timeOut);

/// Completes `finished` once `timeOut` seconds of the scheduler's unscaled time have passed (at
/// once for zero), unless it has been completed by then. Needs a current TaskScheduler.
void CompleteAtTimeOut(engine::TaskCompletionSource<void> finished, float timeOut);

/// Logs a warning "<prefix> <what> failed: <error>" when `task` fails, whenever that is: a
/// start that loses the race to the time-out and fails later would otherwise leave no trace.
/// Needs a current TaskScheduler.
void LogFailure(const engine::Task<void>& task, std::string prefix, std::string what);

}  // namespace Ambrix::Internal
