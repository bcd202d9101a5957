#pragma once
// The shared state of a CancellationTokenSource and its tokens: the flag, the registered
// callbacks and the timer of CancelAfter.

#include "engine/async/detail/SchedulerCore.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace engine::detail {

class CancellationState : public std::enable_shared_from_this<CancellationState> {
public:
    CancellationState() = default;
    /// Stops a pending CancelAfter timer; never cancels.
    ~CancellationState();
    CancellationState(const CancellationState&) = delete;
    CancellationState& operator=(const CancellationState&) = delete;

    bool IsCanceled() const noexcept { return m_canceled.load(std::memory_order_acquire); }

    /// Sets the flag and runs the callbacks in registration order on this thread; a throwing
    /// callback is logged and the others still run. False when already canceled.
    bool Cancel();
    /// Cancels after `milliseconds` of the current scheduler's time, replacing an earlier timer;
    /// at once for 0 or less; never for infinity.
    void CancelAfter(double milliseconds);

    /// Keeps `callback` for Cancel and returns its id; when already canceled, runs it at once
    /// and returns 0.
    std::uint64_t Register(std::function<void()> callback);
    /// Drops callback `id`; false when it is unknown (already run or removed).
    bool Unregister(std::uint64_t id);

private:
    mutable std::mutex m_mutex;
    std::atomic<bool> m_canceled{false};
    std::map<std::uint64_t, std::function<void()>> m_callbacks;
    std::uint64_t m_nextId = 1;
    std::shared_ptr<SchedulerCore> m_timerCore;
    SchedulerCore::TimerId m_timer = 0;
};

}  // namespace engine::detail
