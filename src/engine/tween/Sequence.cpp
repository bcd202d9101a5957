/*
 * Builds a sequence's timeline by passing each placement call on to the shared SequenceCore. Every
 * builder method asks Core() first, which gives null for an empty or killed handle, so the call
 * then changes nothing; either way it returns the same handle so that calls can chain.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/detail/SequenceCore.h"

namespace engine {

Sequence::Sequence(std::shared_ptr<detail::SequenceCore> core) : Tween(std::move(core)) {}

detail::SequenceCore* Sequence::Core() const {
    // Only ever made from a SequenceCore.
    return Editable() ? static_cast<detail::SequenceCore*>(m_core.get()) : nullptr;
}

// Passes the shared core, not a copy of the tween, so handles the caller kept still refer to the
// nested tween.
Sequence& Sequence::Append(const Tween& tween) {
    if (auto* s = Core()) s->Append(tween.core());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (auto* s = Core()) s->Join(tween.core());
    return *this;
}

Sequence& Sequence::Insert(float seconds, const Tween& tween) {
    if (auto* s = Core()) s->Insert(seconds, tween.core());
    return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
    if (auto* s = Core()) s->Prepend(tween.core());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = Core()) s->AppendInterval(seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (auto* s = Core()) s->PrependInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (auto* s = Core()) s->AppendCallback(std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> fn) {
    if (auto* s = Core()) s->InsertCallback(seconds, std::move(fn));
    return *this;
}

}  // namespace engine
