#pragma once
// A callback registered on a CancellationToken. Destroying the registration (or Unregister)
// removes the callback, so it cannot run any more.

#include <cstdint>
#include <memory>

namespace engine {

namespace detail {
class CancellationState;
}

class [[nodiscard]] CancellationRegistration {
public:
    /// A registration of nothing.
    CancellationRegistration() = default;
    /// Internal: registration `id` on `state` (made by CancellationToken::Register).
    CancellationRegistration(std::weak_ptr<detail::CancellationState> state, std::uint64_t id);
    CancellationRegistration(CancellationRegistration&& other) noexcept;
    /// Unregisters the current callback, then takes over `other`'s.
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;
    ~CancellationRegistration();

    /// Removes the callback; true when it was still waiting (so it will never run).
    bool Unregister();

private:
    std::weak_ptr<detail::CancellationState> m_state;
    std::uint64_t m_id = 0;
};

}  // namespace engine
