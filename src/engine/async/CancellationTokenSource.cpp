/*
 * Forwards each call to one cancellation state that the constructor creates and that copies and
 * tokens co-own, so a token can still be read after its source is gone.
 */
#include "engine/async/CancellationTokenSource.h"

#include "engine/async/detail/CancellationState.h"

namespace engine {

CancellationTokenSource::CancellationTokenSource() : m_state(std::make_shared<detail::CancellationState>()) {}

void CancellationTokenSource::Cancel() {
    m_state->Cancel();
}

void CancellationTokenSource::CancelAfter(double milliseconds) {
    m_state->CancelAfter(milliseconds);
}

bool CancellationTokenSource::IsCancellationRequested() const {
    return m_state->IsCanceled();
}

CancellationToken CancellationTokenSource::Token() const {
    return CancellationToken(m_state);
}

}  // namespace engine
