/*
 * Plays sprite frames and scale, rotation and alpha curves from named states, and moves between
 * those states as parameters and elapsed time allow. Update hands scaled or unscaled time to Tick,
 * which tries the transitions first and, when none is taken, advances the clock, poses the target
 * and reports a clip's end. EnterState caches the clip's figures and records the base values its
 * curves build on; LeaveState writes those values back. Transitions are stored by name and turned
 * into indices by Resolve after something was added, so states, parameters and transitions can be
 * added in any order.
 */
#include "engine/render/Animator.h"

#include "engine/app/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

#include <cmath>

namespace engine {

namespace {
// The name accessors return references, so the "no state" answer has to be an object that outlives
// the call.
const std::string kNoState;
}

// ---- building ------------------------------------------------------------------------------

void Animator::AddState(const std::string& name, AnimationClip clip, float speed) {
    if (FindState(name) >= 0) {
        Log::Warning("animator of {}: state '{}' already exists", gameObject().name(), name);
        return;
    }
    m_states.push_back(State{name, std::move(clip), speed, {}});
    if (m_default < 0) m_default = 0;
    // A transition added earlier may name this state, so the index table has to be rebuilt before
    // it is next used.
    m_resolvedDirty = true;
    // Built after it woke (outside a scene or template build): start at once.
    if (m_current < 0 && isActiveAndEnabled()) EnterState(m_default);
}

bool Animator::HasState(const std::string& name) const { return FindState(name) >= 0; }

void Animator::SetDefaultState(const std::string& name) {
    int index = FindState(name);
    if (index < 0) {
        Log::Warning("animator of {}: no state '{}' to make the default", gameObject().name(), name);
        return;
    }
    // Only the index changes here: a state already playing goes on, and the new default counts
    // from the next reset or first entry.
    m_default = index;
}

const std::string& Animator::defaultState() const { return m_default >= 0 ? m_states[m_default].name : kNoState; }

void Animator::AddBool(const std::string& name, bool defaultValue) {
    if (FindParameter(name) >= 0) {
        Log::Warning("animator of {}: parameter '{}' already exists", gameObject().name(), name);
        return;
    }
    m_parameters.push_back(Parameter{name, false, defaultValue, defaultValue});
    m_resolvedDirty = true;
}

void Animator::AddTrigger(const std::string& name) {
    if (FindParameter(name) >= 0) {
        Log::Warning("animator of {}: parameter '{}' already exists", gameObject().name(), name);
        return;
    }
    m_parameters.push_back(Parameter{name, true, false, false});
    m_resolvedDirty = true;
}

void Animator::AddTransition(Transition transition) {
    m_transitions.push_back(std::move(transition));
    m_resolvedDirty = true;
}

void Animator::SetTarget(Target target) {
    m_target = std::move(target);
    // From now on the SpriteRenderer is left alone, even for functions the target leaves empty.
    m_customTarget = true;
}

void Animator::SetStateEndCallback(const std::string& state, std::function<void()> callback) {
    int index = FindState(state);
    if (index < 0) {
        Log::Warning("animator of {}: no state '{}' for an end callback", gameObject().name(), state);
        return;
    }
    m_states[index].onEnd = std::move(callback);
}

// Linear search. States are only ever appended, so an index found here stays good for the
// animator's life.
int Animator::FindState(const std::string& name) const {
    for (size_t i = 0; i < m_states.size(); ++i)
        if (m_states[i].name == name) return static_cast<int>(i);
    return -1;
}

int Animator::FindParameter(const std::string& name) const {
    for (size_t i = 0; i < m_parameters.size(); ++i)
        if (m_parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::Resolve() {
    if (!m_resolvedDirty) return;
    m_resolvedDirty = false;
    // A rebuilt transition may already be open with the parameters as they stand, so an earlier
    // "nothing is open" result no longer counts.
    m_transitionsSettled = false;
    m_anyExitTime = false;
    m_resolved.clear();
    m_resolved.reserve(m_transitions.size());
    for (const Transition& t : m_transitions) {
        ResolvedTransition r;
        r.hasExitTime = t.hasExitTime;
        r.exitTime = t.exitTime;
        m_anyExitTime = m_anyExitTime || t.hasExitTime;
        // Here -1 can mean "any state" or "name not found". The check below tells them apart, so
        // that a misspelt source does not turn into an any-state transition.
        r.from = t.from.empty() ? -1 : FindState(t.from);
        r.to = FindState(t.to);
        bool usable = r.to >= 0 && (t.from.empty() || r.from >= 0);
        for (const Condition& c : t.conditions) {
            int p = FindParameter(c.parameter);
            // The kind has to match too: a Trigger test needs a trigger parameter, IfTrue and
            // IfFalse need a boolean.
            bool fits = p >= 0 && (m_parameters[p].isTrigger == (c.kind == Condition::Kind::Trigger));
            if (!fits) usable = false;
            r.conditions.emplace_back(p, c.kind);
        }
        if (!usable) {
            // Names may still be added later; the transition stays off until they are.
            Log::Warning("animator of {}: transition '{}' -> '{}' names an unknown state or parameter",
                         gameObject().name(), t.from.empty() ? "any" : t.from, t.to);
            // TryTransitions skips entries with a target of -1 before it tests them. That also
            // keeps ConditionsHold from indexing with a parameter of -1 stored above.
            r.to = -1;
        }
        m_resolved.push_back(std::move(r));
    }
}

// ---- parameters ----------------------------------------------------------------------------

Animator::Parameter* Animator::ParameterFor(const std::string& name, bool trigger, const char* action) {
    int index = FindParameter(name);
    // A parameter of the other type is treated like a missing one, so SetBool cannot set a
    // trigger.
    if (index < 0 || m_parameters[index].isTrigger != trigger) {
        Log::Warning("animator of {}: {}: {} parameter '{}' does not exist", gameObject().name(), action,
                     trigger ? "trigger" : "boolean", name);
        return nullptr;
    }
    // Points into the vector, so it must not be kept across AddBool or AddTrigger.
    return &m_parameters[index];
}

void Animator::SetBool(const std::string& name, bool value) {
    if (Parameter* p = ParameterFor(name, false, "SetBool")) {
        // Writing the value it already has keeps the settled mark, so a caller may set the same
        // boolean every frame without causing new tests.
        if (p->value != value) m_transitionsSettled = false;
        p->value = value;
    }
}

bool Animator::GetBool(const std::string& name) const {
    int index = FindParameter(name);
    return index >= 0 && !m_parameters[index].isTrigger && m_parameters[index].value;
}

void Animator::SetTrigger(const std::string& name) {
    if (Parameter* p = ParameterFor(name, true, "SetTrigger")) {
        // Stays set until a taken transition uses it, ResetTrigger clears it or the animator is
        // reset to its defaults.
        p->value = true;
        m_transitionsSettled = false;
    }
}

void Animator::ResetTrigger(const std::string& name) {
    // The settled mark can stay: clearing a trigger closes transitions but cannot open one.
    if (Parameter* p = ParameterFor(name, true, "ResetTrigger")) p->value = false;
}

bool Animator::HasParameter(const std::string& name) const { return FindParameter(name) >= 0; }

// ---- playing -------------------------------------------------------------------------------

void Animator::Play(const std::string& state) {
    int index = FindState(state);
    if (index < 0) {
        Log::Warning("animator of {}: Play: no state '{}'", gameObject().name(), state);
        return;
    }
    // Goes straight to the state: no condition is tested and no waiting trigger is used up.
    EnterState(index);
}

const std::string& Animator::currentState() const { return m_current >= 0 ? m_states[m_current].name : kNoState; }

float Animator::normalizedTime() const {
    if (m_current < 0) return 0;
    float length = m_states[m_current].clip.length();
    if (!(length > 0)) return m_ended ? 1.f : 0.f;
    // With a clip of 0.5 s, two finished loops and 0.2 s into the third, this gives 2 + 0.4 = 2.4.
    return static_cast<float>(m_loops) + m_time / length;
}

void Animator::OnEnable() {
    // The first enable keeps what the builder set up (parameters, a state it played); coming
    // back after a disable starts afresh, as a recycled object needs.
    if (m_wasDisabled && !m_keepState) {
        ResetToDefault();
    } else if (m_current < 0 && m_default >= 0) {
        EnterState(m_default);
    }
    m_wasDisabled = false;
}

void Animator::OnDisable() {
    m_wasDisabled = true;
    if (m_keepState) return;
    // Has to run while m_current still names the state, because its clip tells which values to put
    // back.
    LeaveState();
    m_current = -1;
}

void Animator::Update() {
    Tick(m_updateMode == UpdateMode::Scaled ? Time::deltaTime() : Time::unscaledDeltaTime());
}

void Animator::ResetToDefault() {
    // Parameters go back first, so the default state is entered with no old trigger still waiting.
    for (Parameter& p : m_parameters) p.value = p.defaultValue;
    m_transitionsSettled = false;
    LeaveState();
    m_current = -1;
    if (m_default >= 0) EnterState(m_default);
}

void Animator::EnterState(int index) {
    // Must come before the base values are read below. If a curve has scaled the object from 1 to
    // 1.5, entering the state again without this would take 1.5 as the new base, and the scale
    // would grow with each entry.
    LeaveState();
    m_current = index;
    m_transitionsSettled = false;
    {
        const State& entered = m_states[index];
        m_stateSpeed = entered.speed;
        m_stateLength = entered.clip.length();
        m_stateFps = entered.clip.fps;
        m_stateFrames = static_cast<int>(entered.clip.frames.size());
        m_stateLoop = entered.clip.loop;
    }
    m_time = 0;
    m_loops = 0;
    // No real frame has index -1, so ApplyPose sees a change and sets the first sprite even if the
    // last state showed the same index.
    m_frame = -1;
    m_ended = false;
    ++m_generation;
    const AnimationClip& clip = m_states[index].clip;
    if (clip.hasCurves()) {
        const Transform& t = transform();
        m_baseScale = t.localScale();
        m_baseRotation = t.localRotation();
        Color c;
        m_baseAlpha = TargetColor(c) ? c.a : 1.f;
        m_curvesLive = true;
    }
    // Poses at once, so the new state is visible without waiting for a tick.
    ApplyPose(0);
}

void Animator::LeaveState() {
    if (!m_curvesLive || m_current < 0) {
        m_curvesLive = false;
        return;
    }
    m_curvesLive = false;
    const AnimationClip& clip = m_states[m_current].clip;
    Transform& t = transform();
    // Values the clip has no curve for are left as the game set them. For scale, z keeps its
    // present value, since the curve drives x and y alone.
    if (!clip.scale.empty()) {
        Vector3 s = t.localScale();
        t.SetLocalScale({m_baseScale.x, m_baseScale.y, s.z});
    }
    if (!clip.rotation.empty()) t.SetLocalRotation(m_baseRotation);
    if (!clip.alpha.empty()) {
        Color c;
        if (TargetColor(c)) {
            c.a = m_baseAlpha;
            SetTargetColor(c);
        }
    }
}

void Animator::ApplyPose(float time) {
    // AnimationClip::FrameAt, from the figures taken at the state's entry.
    int frame = -1;
    if (m_stateFrames > 0 && m_stateFps > 0) {
        // At 10 frames per second, 0.55 s gives index 5. With four frames a looping clip wraps to
        // 5 % 4 = 1, while one that does not loop holds 3, the last.
        const int i = static_cast<int>(std::floor(std::max(time, 0.f) * m_stateFps));
        frame = m_stateLoop ? i % m_stateFrames : std::min(i, m_stateFrames - 1);
    }
    // The sprite is set only when the index changes; several ticks often fall within one frame.
    if (frame != m_frame) {
        m_frame = frame;
        if (frame >= 0) SetTargetSprite(m_states[m_current].clip.frames[static_cast<size_t>(frame)]);
    }
    if (!m_curvesLive) return;
    const AnimationClip& clip = m_states[m_current].clip;
    Transform& t = transform();
    if (!clip.scale.empty()) {
        float k = clip.scale.Evaluate(time, 1);
        Vector3 s = t.localScale();
        // Works from the recorded base, not the present scale, so the factor does not pile up tick
        // after tick: base 2 with k = 1.5 gives 3 each time.
        t.SetLocalScale({m_baseScale.x * k, m_baseScale.y * k, s.z});
    }
    if (!clip.rotation.empty()) t.SetLocalRotation(m_baseRotation + clip.rotation.Evaluate(time, 0));
    if (!clip.alpha.empty()) {
        Color c;
        if (TargetColor(c)) {
            // The colour was read afresh just above, so red, green and blue changes made by the
            // game survive.
            c.a = m_baseAlpha * clip.alpha.Evaluate(time, 1);
            SetTargetColor(c);
        }
    }
}

bool Animator::ConditionsHold(const ResolvedTransition& t) const {
    for (const auto& [param, kind] : t.conditions) {
        bool value = m_parameters[static_cast<size_t>(param)].value;
        // IfFalse fails on a true value; IfTrue and Trigger both fail on a false one.
        if (kind == Condition::Kind::IfFalse ? value : !value) return false;
    }
    if (t.hasExitTime) {
        // An any-state transition can only measure an exit time while some state is playing.
        if (t.from < 0 && m_current < 0) return false;
        // A finished clip stops at a normalized time of 1, so an exit time of 2 would never be
        // reached; once it has ended, any exit time from 1 up counts as met.
        if (normalizedTime() < t.exitTime && !(m_ended && t.exitTime >= 1)) return false;
    }
    return true;
}

bool Animator::TryTransitions() {
    Resolve();
    // Tested after Resolve, which clears the mark when it rebuilds the table.
    if (m_transitionsSettled) return false;
    // Any-state transitions first, then those of the current state, each group in added order.
    for (int pass = 0; pass < 2; ++pass) {
        for (const ResolvedTransition& t : m_resolved) {
            if (t.to < 0) continue;
            // The first pass drops any-state entries aimed at the current state; otherwise a
            // boolean that stays true would restart it on every tick.
            if (pass == 0 ? (t.from >= 0 || t.to == m_current) : (t.from != m_current)) continue;
            if (!ConditionsHold(t)) continue;
            // Only the transition being taken uses up its triggers; those of entries that failed a
            // test stay set.
            for (const auto& [param, kind] : t.conditions)
                if (kind == Condition::Kind::Trigger) m_parameters[static_cast<size_t>(param)].value = false;
            EnterState(t.to);
            return true;
        }
    }
    m_transitionsSettled = !m_anyExitTime;
    return false;
}

void Animator::Tick(float seconds) {
    if (m_current < 0) {
        if (m_default < 0) return;
        EnterState(m_default);
    }
    // A paused game holds everything, parameters waiting included.
    if (!(seconds > 0)) return;
    if (TryTransitions()) return;  // the new state shows its first frame for a full frame
    // Comes after the transitions, so a finished clip can still be left.
    if (m_ended) return;

    const float step = seconds * std::max(m_speed, 0.f) * std::max(m_stateSpeed, 0.f);
    if (!(step > 0)) return;
    const float length = m_stateLength;
    // A clip without length ends on its first step if it does not loop; a looping one never
    // reports an end.
    if (!(length > 0)) {
        if (!m_stateLoop) {
            m_ended = true;
            FireClipEnd();
        }
        return;
    }
    float t = m_time + step;
    if (!m_stateLoop) {
        if (t >= length) {
            // The overshoot is dropped, so the final pose is taken exactly at the clip's end.
            m_time = length;
            ApplyPose(length);
            // The curves stop here: the game may take over what they touched (the final values
            // stay until the state is left).
            m_ended = true;
            FireClipEnd();
            return;
        }
        m_time = t;
        ApplyPose(t);
        return;
    }
    if (t >= length) {
        // A long step can cover several runs: with a length of 0.5 and t = 1.3, two runs are
        // counted, 0.3 s remains and the handlers are called once.
        int runs = static_cast<int>(t / length);
        m_loops += runs;
        t -= static_cast<float>(runs) * length;
        m_time = t;
        ApplyPose(t);
        // Called last, once time and pose are stored, because a handler may enter another state.
        FireClipEnd();
        return;
    }
    m_time = t;
    ApplyPose(t);
}

void Animator::FireClipEnd() {
    // Handlers may change state, add handlers or deactivate the object; work on copies.
    const std::string name = m_states[m_current].name;
    std::function<void()> onEnd = m_states[m_current].onEnd;
    if (onEnd) Engine::SafeCall("animation end", *this, onEnd);
    // Copied after the state's own callback has run, so a handler added there is called this time;
    // one added by another handler waits for the next end.
    std::vector<ClipEndHandler> handlers = m_clipEndHandlers;
    for (const ClipEndHandler& h : handlers) Engine::SafeCall("animation end", *this, [&h, &name] { h(name); });
}

// ---- target --------------------------------------------------------------------------------

void Animator::SetTargetSprite(const Sprite* sprite) {
    if (m_customTarget) {
        if (m_target.setSprite) m_target.setSprite(sprite);
        return;
    }
    // Looked up on demand and again while none is found, so a renderer added after the animator is
    // still picked up.
    if (!m_renderer.Get()) m_renderer = GetComponent<SpriteRenderer>();
    if (SpriteRenderer* r = m_renderer.Get()) r->SetSprite(sprite);
}

// Returns false and leaves `out` alone when no colour can be read; callers then skip the write as
// well.
bool Animator::TargetColor(Color& out) {
    if (m_customTarget) {
        if (!m_target.getColor) return false;
        out = m_target.getColor();
        return true;
    }
    if (!m_renderer.Get()) m_renderer = GetComponent<SpriteRenderer>();
    if (SpriteRenderer* r = m_renderer.Get()) {
        out = r->color();
        return true;
    }
    return false;
}

void Animator::SetTargetColor(Color color) {
    if (m_customTarget) {
        if (m_target.setColor) m_target.setColor(color);
        return;
    }
    // No lookup is needed here: callers read through TargetColor first, which finds the renderer.
    if (SpriteRenderer* r = m_renderer.Get()) r->SetColor(color);
}

}  // namespace engine
