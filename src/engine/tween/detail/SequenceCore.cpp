/*
 * Plays child tweens and callbacks from a list sorted by start time. The building methods fill the
 * list and lengthen m_duration, and are refused once the sequence has started. Render maps time to
 * a play head position, and Play moves the children there through GotoElapsed, bypassing their own
 * Step and delay counter. The passed flags record what is done in the current loop and are reset
 * when the loop changes.
 */
#include "engine/tween/detail/SequenceCore.h"

#include "engine/app/Log.h"

#include <algorithm>
#include <cassert>

namespace engine::detail {

SequenceCore::SequenceCore() : TweenCore(0) { m_ease = Ease::Linear; }

bool SequenceCore::CanChange() const {
    assert(!m_started && !m_killed && "a sequence cannot change once it has started or been killed");
    if (m_started || m_killed) {
        Log::Error("tween sequence: cannot add to a sequence that has started or been killed");
        return false;
    }
    return true;
}

// Null is ruled out first because the later checks read the tween. An endless tween has an
// infinite span, which would make m_duration infinite too.
bool SequenceCore::CanNest(const TweenCore* tween) const {
    const char* problem = nullptr;
    if (!tween) problem = "no tween";
    else if (tween == this) problem = "a sequence cannot hold itself";
    else if (tween->m_parent) problem = "the tween is already in a sequence";
    else if (tween->m_started || tween->m_killed) problem = "the tween has already started or been killed";
    else if (tween->m_loops < 0) problem = "a tween that loops for ever cannot be nested";
    assert(!problem && "tween cannot be nested; see the log");
    if (problem) {
        Log::Error("tween sequence: {}", problem);
        return false;
    }
    return true;
}

void SequenceCore::Place(Entry entry) {
    // After any entry with the same start, so equal starts keep placing order.
    auto at = std::upper_bound(m_entries.begin(), m_entries.end(), entry.start,
                               [](double start, const Entry& e) { return start < e.start; });
    // Read before the move below empties entry. A callback has no length of its own, but one
    // placed past the end still extends the sequence.
    double end = entry.start + (entry.tween ? Span(*entry.tween) : 0.0);
    m_entries.insert(at, std::move(entry));
    m_duration = std::max(m_duration, end);
}

bool SequenceCore::Insert(double at, std::shared_ptr<TweenCore> tween) {
    if (!CanChange() || !CanNest(tween.get())) return false;
    tween->m_parent = this;
    Place(Entry{std::max(0.0, at), std::move(tween), {}, false});
    return true;
}

bool SequenceCore::Append(std::shared_ptr<TweenCore> tween) {
    // Taken before Insert lengthens the sequence: with 2 s placed, a 3 s tween starts at 2, the
    // length becomes 5 and a following Join also starts at 2.
    double at = m_duration;
    if (!Insert(at, std::move(tween))) return false;
    m_lastAppendStart = at;
    return true;
}

bool SequenceCore::Join(std::shared_ptr<TweenCore> tween) { return Insert(m_lastAppendStart, std::move(tween)); }

bool SequenceCore::Prepend(std::shared_ptr<TweenCore> tween) {
    if (!CanChange() || !CanNest(tween.get())) return false;
    double span = Span(*tween);
    Shift(span);
    tween->m_parent = this;
    // Put in front directly, because Place would sort a zero-length tween behind entries already
    // at 0.
    m_entries.insert(m_entries.begin(), Entry{0, std::move(tween), {}, false});
    return true;
}

void SequenceCore::AppendInterval(double seconds) {
    if (CanChange()) m_duration += std::max(0.0, seconds);
}

void SequenceCore::PrependInterval(double seconds) {
    if (CanChange()) Shift(std::max(0.0, seconds));
}

void SequenceCore::InsertCallback(double at, std::function<void()> fn) {
    if (CanChange()) Place(Entry{std::max(0.0, at), nullptr, std::move(fn), false});
}

void SequenceCore::Shift(double seconds) {
    for (Entry& e : m_entries) e.start += seconds;
    m_lastAppendStart += seconds;
    m_duration += seconds;
}

bool SequenceCore::TargetGone() const {
    if (TweenCore::TargetGone()) return true;
    for (const Entry& e : m_entries)
        if (e.tween && e.tween->TargetGone()) return true;
    return false;
}

void SequenceCore::Render(int loop, double local, bool callbacks) {
    double pos = local;
    if (m_ease != Ease::Linear && m_duration > 0)
        pos = std::clamp(static_cast<double>(EaseFunction(m_ease, static_cast<float>(local / m_duration))) * m_duration,
                         0.0, m_duration);
    if (m_loopType == LoopType::Yoyo && (loop & 1)) pos = m_duration - pos;

    // Going from loop 3 to loop 1 first returns to loop 0; the block below then plays loop 0 out
    // to reach loop 1.
    if (loop < m_loop) Rewind();  // a jump back (Goto)
    if (loop > m_loop) {
        // Finish the loop the play head was in, then start the next one from its beginning
        // (Yoyo: from where the last one turned). Loops skipped whole by a long step are not
        // played out.
        bool wasForward = !(m_loopType == LoopType::Yoyo && (m_loop & 1));
        double turn = wasForward ? m_duration : 0.0;
        Play(m_pos, turn, callbacks);
        if (m_killed) return;
        if (m_loopType == LoopType::Yoyo) {
            m_pos = turn;
        } else {
            Play(m_duration, 0, false);
            m_pos = 0;
        }
        ResetPassed();
        m_loop = loop;
    }
    Play(m_pos, pos, callbacks);
    m_pos = pos;
}

void SequenceCore::Play(double from, double to, bool callbacks) {
    if (to >= from) {
        for (Entry& e : m_entries) {
            if (e.start > to + kTimeEpsilon) break;
            if (e.passed) continue;
            if (e.tween) {
                TweenCore& child = *e.tween;
                // Includes the child's delay: start 2, delay 1 and to = 4 give childTime 2, of
                // which 1 s belongs to the tween itself.
                double childTime = to - e.start;
                if (childTime >= Span(child) - kTimeEpsilon) e.passed = true;
                // A child still in its delay is left alone, so it captures its start values only
                // afterwards, with the changes made by earlier tweens in place.
                if (childTime >= child.m_delay - kTimeEpsilon) child.GotoElapsed(childTime - child.m_delay, callbacks);
            } else {
                e.passed = true;
                if (callbacks && e.callback) e.callback();
            }
            if (m_killed) return;  // a callback killed the sequence
        }
        return;
    }
    // Backwards (Yoyo, rewinds): nested tweens are moved back without callbacks, latest first.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        Entry& e = *it;
        if (!e.tween || e.start > from || !e.tween->m_started) continue;
        TweenCore& child = *e.tween;
        // A play head that lands before the child would give a negative time; 0 shows the child's
        // start.
        double childTime = std::max(0.0, to - e.start);
        if (childTime < Span(child) - kTimeEpsilon) e.passed = false;
        child.GotoElapsed(std::max(0.0, childTime - child.m_delay), false);
    }
}

void SequenceCore::Rewind() {
    Play(m_duration, 0, false);
    ResetPassed();
    m_loop = 0;
    m_pos = 0;
}

// Must follow the Play that moves the children back: a zero-length child is at its end even at
// time 0, so that Play leaves m_complete set and OnComplete would not fire in the next loop.
void SequenceCore::ResetPassed() {
    for (Entry& e : m_entries) {
        e.passed = false;
        if (e.tween) e.tween->m_complete = false;
    }
}

void SequenceCore::OnKilled(bool notify) {
    for (Entry& e : m_entries)
        if (e.tween) e.tween->MarkKilled(notify);
}

void SequenceCore::ReleaseResources() {
    TweenCore::ReleaseResources();
    // A child may have other owners, so clearing the list need not destroy it; its resources are
    // dropped explicitly.
    for (Entry& e : m_entries)
        if (e.tween) e.tween->ReleaseResources();
    m_entries.clear();
}

}  // namespace engine::detail
