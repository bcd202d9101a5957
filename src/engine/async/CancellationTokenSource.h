#pragma once
// The owner side of a cancellation: hands out tokens and cancels them. Copies share one
// cancellation. Destroying every copy does not cancel the tokens.

#include "engine/async/CancellationToken.h"

#include <memory>

namespace engine {

namespace detail {
class CancellationState;
}

class CancellationTokenSource {
public:
    /// A source that has not been canceled.
    CancellationTokenSource();

    /// Cancels: sets the flag and runs the tokens' callbacks on this thread, in registration
    /// order. Later calls do nothing. Safe from any thread.
    void Cancel();
    /// Cancels after `milliseconds` of the current scheduler's unscaled time (fired by its
    /// RunPending), replacing an earlier CancelAfter; 0 or less cancels at once, infinity never.
    void CancelAfter(double milliseconds);
    /// True once canceled.
    bool IsCancellationRequested() const;
    /// A token that observes this source.
    CancellationToken Token() const;

private:
    std::shared_ptr<detail::CancellationState> m_state;
};

}  // namespace engine
