#pragma once
// The state behind a tween handle: timing, loops, callbacks and the target it dies with.
// Subclasses say how a moment of the tween is shown (a value tween applies an eased value, a
// sequence moves its play head over its children). Internal to the tween module.

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Tween;
class TweenManager;

namespace detail {

class SequenceCore;

/// Times closer than this count as equal, so steps of 1/60 s summing to 0.5 reach 0.5.
inline constexpr double kTimeEpsilon = 1e-5;

class TweenCore {
public:
    explicit TweenCore(float duration);
    virtual ~TweenCore();
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    /// Advances a standalone, playing tween by `dt` seconds: delay first, then the tween.
    void Step(double dt);
    /// Shows the tween at `elapsed` seconds past its delay (clamped to its length); fires
    /// OnUpdate and, on reaching the end, OnComplete when `callbacks` is set. The caller has
    /// checked that the target is still there.
    void GotoElapsed(double elapsed, bool callbacks);
    /// Jumps to the end (of the current loop when looping forever) and fires OnComplete.
    void Complete();
    /// Back to the start of the delay, showing the start values, and playing.
    void Restart();
    /// Kills the tween; with `complete` it first jumps to the end. OnKill fires once.
    void Kill(bool complete);
    /// Kills without any callback (the target is gone, or a callback threw).
    void KillSilently() { MarkKilled(false); }

    /// True when the target of this tween (or of a tween nested in it) has been deleted.
    virtual bool TargetGone() const;
    /// Kills silently when the target is gone (nothing may touch it then); true if so.
    bool DropIfTargetGone();

    /// Seconds of one loop, and of all loops (infinity when looping forever).
    double Duration() const { return m_duration; }
    double TotalDuration() const;

    bool killed() const { return m_killed; }
    bool complete() const { return m_complete; }
    bool playing() const { return m_playing; }
    bool unscaled() const { return m_unscaled; }
    bool nested() const { return m_parent != nullptr; }
    bool started() const { return m_started; }

protected:
    /// Reads the start values from the target; called once, the first time the tween shows.
    virtual void CaptureStart() {}
    /// Shows the tween `local` seconds into loop `loop` (0-based).
    virtual void Render(int loop, double local, bool callbacks) = 0;
    /// Shows the very start again (Restart); by default the start of loop 0.
    virtual void Rewind() { Render(0, 0, false); }
    /// Runs on reaching the end, before OnComplete (a delayed call fires here).
    virtual void OnReachedEnd() {}
    /// Runs when the tween is killed, before OnKill (a sequence kills its children).
    virtual void OnKilled(bool notify) { (void)notify; }
    /// Drops callbacks and accessors once no callback can be running, so a callback that holds
    /// a handle to its own tween does not keep it alive for ever.
    virtual void ReleaseResources();

    /// Normalised time within loop `loop` after loop direction and ease: what a value tween shows.
    float EasedProgress(int loop, double local) const;
    /// Loop index an Incremental tween offsets by (0 for the other loop types).
    int IncrementalLoop(int loop) const { return m_loopType == LoopType::Incremental ? loop : 0; }

    void MarkKilled(bool notify);

    // Settings, written through the handle before the tween starts.
    double m_duration;
    double m_delay = 0;
    int m_loops = 1;  // -1: forever
    LoopType m_loopType = LoopType::Restart;
    Ease m_ease = Ease::OutQuad;
    bool m_unscaled = false;
    bool m_relative = false;
    bool m_autoKill = true;
    std::string m_id;
    const Object* m_target = nullptr;
    std::weak_ptr<const bool> m_targetLife;
    std::function<void()> m_onUpdate;
    std::function<void()> m_onComplete;
    std::function<void()> m_onKill;

    // Play state.
    SequenceCore* m_parent = nullptr;
    long long m_createdFrame = 0;
    double m_delayElapsed = 0;
    double m_elapsed = 0;  // seconds past the delay, over all loops
    bool m_started = false;
    bool m_playing = true;
    bool m_complete = false;
    bool m_killed = false;

private:
    friend class engine::Tween;
    friend class engine::TweenManager;
    friend class SequenceCore;

    void Finish(bool callbacks);
};

}  // namespace detail
}  // namespace engine
