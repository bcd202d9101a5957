#pragma once
// A handle to a sequence: a timeline of tweens, intervals and callbacks that plays as one
// tween. Build it right after making it (it cannot change once it has started); the tweens
// put into it are its own from then on (they do not run by themselves, and die with it).
//
//   Tweens::NewSequence()
//       .Append(Tweens::Scale(panel, 1.1f, 0.2f))
//       .Join(Tweens::Fade(image, 1, 0.2f))
//       .AppendInterval(0.5f)
//       .AppendCallback([] { ... });
//
// Nested tweens read their start values when the play head reaches them, so a move appended
// after another move starts where the first one ended. With loops, Restart rewinds the nested
// tweens and plays the timeline again; Yoyo plays it backwards on odd loops, moving the nested
// tweens back without firing callbacks (theirs or the sequence's). SetEase bends the timeline
// itself (Linear unless set); nested tweens keep their own eases.

#include "engine/tween/Tween.h"

namespace engine {

namespace detail {
class SequenceCore;
}

class Sequence : public Tween {
public:
    /// No sequence.
    Sequence() = default;
    explicit Sequence(std::shared_ptr<detail::SequenceCore> core);

    /// After everything placed so far.
    Sequence& Append(const Tween& tween);
    /// Starting together with the tween appended last.
    Sequence& Join(const Tween& tween);
    /// At `seconds` from the start of the sequence.
    Sequence& Insert(float seconds, const Tween& tween);
    /// Before everything; what was there moves later by the tween's length.
    Sequence& Prepend(const Tween& tween);
    /// A pause after everything placed so far.
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    /// Called when the play head passes the end of what has been placed so far.
    Sequence& AppendCallback(std::function<void()> fn);
    /// Called when the play head passes `seconds`.
    Sequence& InsertCallback(float seconds, std::function<void()> fn);

    // The tween setters, returning the sequence so building can continue.
    Sequence& SetEase(Ease ease) { Tween::SetEase(ease); return *this; }
    Sequence& SetDelay(float seconds) { Tween::SetDelay(seconds); return *this; }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) { Tween::SetLoops(loops, type); return *this; }
    Sequence& SetUpdate(bool unscaled) { Tween::SetUpdate(unscaled); return *this; }
    Sequence& SetAutoKill(bool autoKill) { Tween::SetAutoKill(autoKill); return *this; }
    Sequence& SetId(std::string id) { Tween::SetId(std::move(id)); return *this; }
    Sequence& SetTarget(const Object* target) { Tween::SetTarget(target); return *this; }
    Sequence& OnUpdate(std::function<void()> fn) { Tween::OnUpdate(std::move(fn)); return *this; }
    Sequence& OnComplete(std::function<void()> fn) { Tween::OnComplete(std::move(fn)); return *this; }
    Sequence& OnKill(std::function<void()> fn) { Tween::OnKill(std::move(fn)); return *this; }

private:
    detail::SequenceCore* Core() const;
};

}  // namespace engine
