#pragma once
// A handle to a running tween: cheap to copy, and a default-constructed one is "no tween"
// on which every call does nothing. Setters chain and are meant for the moment the tween is
// made (they take effect at its next step); the tween itself lives in the TweenManager.
//
//   Tween t = Tweens::Move(transform(), {3, 1, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([] {...});
//
// A tween ends when it completes (unless SetAutoKill(false)), when it is killed, or when its
// target is deleted; the last happens silently, without OnComplete or OnKill. Control calls
// on a tween nested in a sequence do nothing: control the sequence.

#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Object;

namespace detail {
class TweenCore;
}

class Tween {
public:
    /// No tween.
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : m_core(std::move(core)) {}

    /// The curve of each loop; OutQuad unless set (sequences: Linear).
    Tween& SetEase(Ease ease);
    /// Seconds to wait before the first step moves anything; start values are read after it.
    Tween& SetDelay(float seconds);
    /// `loops` runs in all (-1: for ever, 0 counts as 1), repeating as `type` says.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// With `unscaled` the tween runs on real time, so it keeps going while timeScale is 0.
    Tween& SetUpdate(bool unscaled);
    /// The end value is an offset from the start value instead of a position.
    Tween& SetRelative(bool relative = true);
    /// With false the tween stays (complete, restartable) after its end until killed.
    Tween& SetAutoKill(bool autoKill);
    /// A name for TweenManager::Kill(id).
    Tween& SetId(std::string id);
    /// The object the tween belongs to: it dies (silently) when that object is deleted, and
    /// KillTweensOf finds it. Shortcuts set it already (the game object of a transform, the
    /// component of a colour).
    Tween& SetTarget(const Object* target);
    /// Called after every step that moved the tween (not while it waits for its delay).
    Tween& OnUpdate(std::function<void()> fn);
    /// Called once when the tween reaches its end (each time, for a restarted tween).
    Tween& OnComplete(std::function<void()> fn);
    /// Called when the tween is killed, including its auto-kill after completing.
    Tween& OnKill(std::function<void()> fn);

    /// Ends the tween; with `complete` it first jumps to the end and fires OnComplete.
    void Kill(bool complete = false);
    void Pause();
    void Play();
    /// From the start again (delay included), playing; start values are those read first.
    void Restart();
    /// Jumps to the end (a tween looping for ever: the end of its current loop), fires OnComplete.
    void Complete();
    /// Jumps to `seconds` after the delay (over all loops) and shows it, firing callbacks.
    void Goto(float seconds);

    /// Holds a tween that has not been killed (a complete one with auto-kill off counts).
    bool IsActive() const;
    /// Active, not paused and not yet complete.
    bool IsPlaying() const;
    bool IsComplete() const;
    /// Seconds played after the delay, over all loops or within the current one.
    float Elapsed(bool includeLoops = true) const;
    /// Seconds of all loops (infinity when looping for ever) or of one.
    float Duration(bool includeLoops = true) const;
    /// Whole loops played.
    int CompletedLoops() const;

    /// True when the handle refers to a tween at all, running or not.
    explicit operator bool() const { return m_core != nullptr; }
    bool operator==(const Tween& other) const { return m_core == other.m_core; }
    /// Drops the reference; the tween keeps running.
    void Reset() { m_core.reset(); }

    const std::shared_ptr<detail::TweenCore>& core() const { return m_core; }

protected:
    /// Setters apply only to a tween that has not been killed.
    detail::TweenCore* Editable() const;
    /// Control applies only to a live tween outside any sequence.
    detail::TweenCore* Controllable() const;

    std::shared_ptr<detail::TweenCore> m_core;
};

}  // namespace engine
