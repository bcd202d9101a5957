#pragma once
// Routines: C++20 coroutines resumed by the frame loop, owned by a component.
//
//   Routine Blink(SpriteRenderer& s) {
//       for (;;) { s.SetVisible(!s.visible()); co_await WaitSeconds{0.5f}; }
//   }
//   StartRoutine(Blink(sprite));
//
// A routine runs synchronously up to its first wait when started. `co_await Other()` runs a
// nested routine to its end before continuing.

#include "engine/core/Component.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

/// Resume in the routines phase of the next frame.
struct NextFrame {};
/// Resume at the end of this frame, after rendering.
struct EndOfFrame {};
/// Resume after `seconds` of scaled game time (stands still while timeScale is 0).
struct WaitSeconds { float seconds = 0; };
/// Resume after `seconds` of real (unscaled) time.
struct WaitRealtime { float seconds = 0; };
/// Resume in the first routines phase in which `condition()` is true.
struct WaitUntil { std::function<bool()> condition; };
struct WaitWhile { std::function<bool()> condition; };

namespace detail {
struct RoutineEntry;
enum class WaitKind { None, NextFrame, EndOfFrame, Scaled, Realtime, Until };
/// The routine currently being resumed (set by the scheduler around every resume).
RoutineEntry*& CurrentRoutineEntry();
void SetWait(std::coroutine_handle<> leaf, WaitKind kind, double until, std::function<bool()> condition);
double ScaledNow();
double RealNow();
}  // namespace detail

class Routine {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;  // the awaiting parent routine, if nested
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                if (auto c = h.promise().continuation) return c;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        // The waits a routine may co_await.
        auto await_transform(NextFrame) { return Wait{detail::WaitKind::NextFrame, 0, {}}; }
        auto await_transform(EndOfFrame) { return Wait{detail::WaitKind::EndOfFrame, 0, {}}; }
        auto await_transform(WaitSeconds w) {
            return Wait{detail::WaitKind::Scaled, detail::ScaledNow() + w.seconds, {}};
        }
        auto await_transform(WaitRealtime w) {
            return Wait{detail::WaitKind::Realtime, detail::RealNow() + w.seconds, {}};
        }
        auto await_transform(WaitUntil w) { return Wait{detail::WaitKind::Until, 0, std::move(w.condition)}; }
        auto await_transform(WaitWhile w) {
            auto c = std::move(w.condition);
            return Wait{detail::WaitKind::Until, 0, [c] { return !c(); }};
        }
        Routine&& await_transform(Routine&& nested) { return std::move(nested); }
    };

    struct Wait {
        detail::WaitKind kind;
        double until;
        std::function<bool()> condition;
        bool await_ready() const { return kind == detail::WaitKind::Until && condition && condition(); }
        void await_suspend(std::coroutine_handle<> h) { detail::SetWait(h, kind, until, std::move(condition)); }
        void await_resume() const {}
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(m_handle); }
    bool done() const { return !m_handle || m_handle.done(); }

    // Awaiting a routine from another routine runs it nested.
    bool await_ready() const noexcept { return !m_handle || m_handle.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
        m_handle.promise().continuation = parent;
        return m_handle;
    }
    void await_resume() {
        if (m_handle && m_handle.promise().exception) std::rethrow_exception(m_handle.promise().exception);
    }

    /// Ownership passes to the scheduler.
    std::coroutine_handle<promise_type> Release() { return std::exchange(m_handle, {}); }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : m_handle(h) {}
    void Reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    std::coroutine_handle<promise_type> m_handle;
};

}  // namespace engine
