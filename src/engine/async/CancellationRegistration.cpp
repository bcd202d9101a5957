/*
 * Holds one callback's place in a cancellation state by weak pointer and id, and gives it up
 * through Unregister when destroyed or assigned over; id 0 means it holds nothing.
 */
#include "engine/async/CancellationRegistration.h"

#include "engine/async/detail/CancellationState.h"

#include <utility>

namespace engine {

CancellationRegistration::CancellationRegistration(std::weak_ptr<detail::CancellationState> state, std::uint64_t id)
    : m_state(std::move(state)), m_id(id) {}

// The moved-from object keeps id 0, so its destructor removes nothing.
CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept
    : m_state(std::move(other.m_state)), m_id(std::exchange(other.m_id, 0)) {}

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
    if (this != &other) {
        Unregister();
        m_state = std::move(other.m_state);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

CancellationRegistration::~CancellationRegistration() {
    Unregister();
}

bool CancellationRegistration::Unregister() {
    // The id is cleared before use, so a second call returns false, as does a call after the state
    // is gone.
    std::uint64_t id = std::exchange(m_id, 0);
    auto state = m_state.lock();
    m_state.reset();
    return id != 0 && state && state->Unregister(id);
}

}  // namespace engine
