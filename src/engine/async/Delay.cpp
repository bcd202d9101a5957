/*
 * Builds a task that a scheduler timer completes or a token cancels, whichever comes first. Inputs
 * that need no waiting return before the scheduler is looked up, so they work with none installed.
 */
#include "engine/async/Delay.h"

#include "engine/async/TaskScheduler.h"
#include "engine/async/detail/SchedulerCore.h"
#include "engine/async/detail/TaskState.h"

#include <cassert>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace engine {
namespace {

// One running delay. The timer and the token callback each hold it; whichever comes first
// completes the task and lets go of the other.
struct DelayOperation {
    std::shared_ptr<detail::TaskState<void>> state;
    std::shared_ptr<detail::SchedulerCore> core;
    detail::SchedulerCore::TimerId timer = 0;
    CancellationRegistration registration;
};

}  // namespace

Task<void> Delay(double milliseconds, CancellationToken token) {
    if (token.IsCancellationRequested()) return Task<void>::FromCanceled();
    // The negated test also catches NaN, which completes at once like 0 or a negative delay.
    if (!(milliseconds > 0.0)) return Task<void>::CompletedTask();
    TaskScheduler* scheduler = TaskScheduler::Current();
    assert(scheduler && "Delay needs a TaskScheduler");
    if (!scheduler) return Task<void>::FromException(std::logic_error("Delay needs a TaskScheduler"));

    auto operation = std::make_shared<DelayOperation>();
    operation->state = std::make_shared<detail::TaskState<void>>();
    operation->core = scheduler->Core();
    Task<void> task(operation->state);
    if (!std::isinf(milliseconds)) {
        // The timer is added before the token callback: Register runs that callback at once if
        // cancellation has just happened, and it needs the timer id. A delay of 250 ms is passed
        // as 0.25 s.
        operation->timer = operation->core->AddTimer(milliseconds / 1000.0, [operation] {
            operation->state->TrySetResult();
            operation->registration.Unregister();
        });
    }
    if (token.CanBeCanceled()) {
        operation->registration = token.Register([operation] {
            if (operation->state->TryCancel()) operation->core->CancelTimer(operation->timer);
        });
    }
    return task;
}

}  // namespace engine
