#pragma once
// The observer side of a cancellation: operations take a token and stop when it is canceled.
// A default token is never canceled.

#include "engine/async/CancellationRegistration.h"

#include <functional>
#include <memory>

namespace engine {

namespace detail {
class CancellationState;
}

class CancellationToken {
public:
    /// A token that is never canceled (same as None()).
    CancellationToken() = default;
    /// Internal: a token on `state` (made by CancellationTokenSource::Token).
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state);

    /// A token that is never canceled.
    static CancellationToken None() { return {}; }

    /// True once the source has been canceled.
    bool IsCancellationRequested() const;
    /// False for a token that no source can cancel.
    bool CanBeCanceled() const { return m_state != nullptr; }
    /// Throws OperationCanceledException once the source has been canceled.
    void ThrowIfCancellationRequested() const;

    /// Runs `callback` when the source is canceled, on the thread that cancels; at once when
    /// it already is. The callback is dropped when the returned registration is destroyed.
    CancellationRegistration Register(std::function<void()> callback) const;

private:
    std::shared_ptr<detail::CancellationState> m_state;
};

}  // namespace engine
