/*
 * Forwards queries and callback registrations to a shared cancellation state; a token without one
 * never reads as canceled and gives out empty registrations.
 */
#include "engine/async/CancellationToken.h"

#include "engine/async/OperationCanceledException.h"
#include "engine/async/detail/CancellationState.h"

#include <utility>

namespace engine {

CancellationToken::CancellationToken(std::shared_ptr<detail::CancellationState> state) : m_state(std::move(state)) {}

bool CancellationToken::IsCancellationRequested() const {
    return m_state && m_state->IsCanceled();
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException();
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!m_state) return {};
    std::uint64_t id = m_state->Register(std::move(callback));
    // Id 0 means nothing was registered, so the caller gets a handle whose Unregister returns
    // false.
    if (id == 0) return {};
    return CancellationRegistration(m_state, id);
}

}  // namespace engine
