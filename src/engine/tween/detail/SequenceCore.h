#pragma once
// A timeline of nested tweens and callbacks. The sequence owns what it holds: nested tweens
// are moved by its play head only, never by the manager, and die with it.

#include "engine/tween/detail/TweenCore.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine::detail {

class SequenceCore final : public TweenCore {
public:
    SequenceCore();

    /// Places `tween` at `at` seconds; false (and an error) when it cannot be nested.
    bool Insert(double at, std::shared_ptr<TweenCore> tween);
    /// After everything placed so far.
    bool Append(std::shared_ptr<TweenCore> tween);
    /// At the start of the last appended tween.
    bool Join(std::shared_ptr<TweenCore> tween);
    /// Before everything, which moves along by the tween's length.
    bool Prepend(std::shared_ptr<TweenCore> tween);
    void AppendInterval(double seconds);
    void PrependInterval(double seconds);
    void InsertCallback(double at, std::function<void()> fn);
    void AppendCallback(std::function<void()> fn) { InsertCallback(m_duration, std::move(fn)); }

    bool TargetGone() const override;

protected:
    void Render(int loop, double local, bool callbacks) override;
    void Rewind() override;
    void OnKilled(bool notify) override;
    void ReleaseResources() override;

private:
    struct Entry {
        double start = 0;
        std::shared_ptr<TweenCore> tween;  // or, when null, a callback
        std::function<void()> callback;
        bool passed = false;  // done in the current loop
    };

    bool CanChange() const;
    bool CanNest(const TweenCore* tween) const;
    void Place(Entry entry);
    void Shift(double seconds);
    static double Span(const TweenCore& tween) { return tween.m_delay + tween.TotalDuration(); }
    /// Moves the play head from `from` to `to` within one loop.
    void Play(double from, double to, bool callbacks);
    void ResetPassed();

    std::vector<Entry> m_entries;  // by start time, then placing order
    double m_lastAppendStart = 0;
    int m_loop = 0;      // the loop the play head is in
    double m_pos = 0;    // play head within that loop
};

}  // namespace engine::detail
