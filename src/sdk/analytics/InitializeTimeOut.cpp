#include "sdk/analytics/InitializeTimeOut.h"

#include "engine/app/Log.h"
#include "engine/async/Delay.h"

#include <exception>

#include <cmath>
#include <limits>

namespace Ambrix::Internal {

double TimeOutMilliseconds(float timeOut) {
    if (std::isnan(timeOut) || timeOut < 0.0f) return std::numeric_limits<double>::infinity();
    // In float, as the time-out is given: 0.009 s is then 9 ms, not 8.
    return std::trunc(static_cast<double>(timeOut * 1000.0f));
}

void CompleteAtTimeOut(engine::TaskCompletionSource<void> finished, float timeOut) {
    engine::Task<void> delay = engine::Delay(TimeOutMilliseconds(timeOut));
    if (delay.IsCompleted()) {
        finished.TrySetResult();
        return;
    }
    // Runs in the scheduler's frame work of the deadline; holds no handle on the delay.
    delay.ContinueWith([finished](const engine::Task<void>&) mutable { finished.TrySetResult(); });
}

void LogFailure(const engine::Task<void>& task, std::string prefix, std::string what) {
    task.ContinueWith([prefix = std::move(prefix), what = std::move(what)](const engine::Task<void>& ended) {
        if (!ended.IsFaulted()) return;
        try {
            std::rethrow_exception(ended.Exception());
        } catch (const std::exception& e) {
            engine::Log::Warning("{} {} failed: {}", prefix, what, e.what());
        } catch (...) {
            engine::Log::Warning("{} {} failed", prefix, what);
        }
    });
}

}  // namespace Ambrix::Internal
