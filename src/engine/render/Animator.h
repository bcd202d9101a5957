#pragma once
// A small animation state machine. Each state plays a clip (sprite frames, optional scale,
// rotation and alpha curves) on the object; transitions move between states when boolean and
// trigger parameters say so, or when a clip has run to its end. A clip's end can call back
// into the game (a fish's death clip pays out when it ends).
//
//   auto& a = fish->AddComponent<Animator>();
//   a.AddBool("isDead");
//   a.AddState("Swim", swimClip);
//   a.AddState("Die", dieClip);             // not looping
//   a.AddTransition({"Swim", "Die", {Animator::Condition::If("isDead")}});
//   a.SetStateEndCallback("Die", [this] { OnGetReward(); });
//
// Time is the game's scaled time (a paused game holds every animation) unless the update mode
// is Unscaled. A disabled animator does nothing; enabling it again (or re-activating its object)
// starts from the default state with every parameter at its default, as a recycled fish needs,
// unless keepStateOnDisable is set. Parameters set while building survive the first enable.
// Values a clip's curves changed are put back when its state is left.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/AnimationClip.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class SpriteRenderer;
struct Sprite;

class Animator : public Component {
public:
    enum class UpdateMode { Scaled, Unscaled };

    /// One test a transition needs to pass.
    struct Condition {
        enum class Kind : uint8_t { IfTrue, IfFalse, Trigger };
        std::string parameter;
        Kind kind = Kind::IfTrue;
        /// The boolean `parameter` is true.
        static Condition If(std::string parameter) { return {std::move(parameter), Kind::IfTrue}; }
        /// The boolean `parameter` is false.
        static Condition IfNot(std::string parameter) { return {std::move(parameter), Kind::IfFalse}; }
        /// The trigger `parameter` is set; taking the transition clears it.
        static Condition Trigger(std::string parameter) { return {std::move(parameter), Kind::Trigger}; }
    };

    /// A move from one state to another, taken on the first update when every condition holds.
    struct Transition {
        std::string from;                   ///< empty: from any state (never to the state itself)
        std::string to;
        std::vector<Condition> conditions;  ///< all must hold; none: only the exit time counts
        bool hasExitTime = false;           ///< also wait until the source clip reaches exitTime
        float exitTime = 1;                 ///< in runs of the clip (1: the end of the first run)
    };

    /// Where the animation goes. By default: the SpriteRenderer on the same object. The functions
    /// must stay callable while the animator lives (leaving a state on disable restores through them).
    struct Target {
        std::function<void(const Sprite*)> setSprite;
        std::function<Color()> getColor;
        std::function<void(Color)> setColor;
    };

    using ClipEndHandler = std::function<void(const std::string& state)>;

    // ---- building ----------------------------------------------------------------------------

    /// Adds state `name` playing `clip` at `speed` times its rate. The first state is the
    /// default one. A second state of the same name is logged and ignored.
    void AddState(const std::string& name, AnimationClip clip, float speed = 1);
    bool HasState(const std::string& name) const;
    /// The state entered on enable; must exist (logged and ignored otherwise).
    void SetDefaultState(const std::string& name);
    const std::string& defaultState() const;
    /// Declares a boolean parameter.
    void AddBool(const std::string& name, bool defaultValue = false);
    /// Declares a trigger parameter (a boolean that a transition clears when it takes it).
    void AddTrigger(const std::string& name);
    /// Adds a transition; earlier transitions are tried first, any-state ones before the rest.
    void AddTransition(Transition transition);
    /// Animates something else than the object's SpriteRenderer (a UI image).
    void SetTarget(Target target);

    // ---- parameters (unknown names are logged and ignored) -----------------------------------

    void SetBool(const std::string& name, bool value);
    /// False for an unknown name.
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool HasParameter(const std::string& name) const;

    // ---- playing -----------------------------------------------------------------------------

    /// Enters `state` from the start of its clip, even when it is the current one.
    void Play(const std::string& state);
    /// The current state's name; empty before any state exists.
    const std::string& currentState() const;
    bool IsInState(const std::string& state) const { return currentState() == state; }
    /// Seconds into the current run of the clip.
    float stateTime() const { return m_time; }
    /// Runs of the clip played in this state: completed loops plus the fraction of this one.
    float normalizedTime() const;
    /// The frame index shown now; -1 when the clip has no frames.
    int currentFrame() const { return m_frame; }
    /// True once a clip that does not loop has reached its end (and holds its last frame).
    bool isClipFinished() const { return m_ended; }

    /// Called with the state's name each time a clip ends: once for a clip that does not loop,
    /// at the end of every run (at most once per update) for one that does.
    void OnClipEnd(ClipEndHandler handler) { m_clipEndHandlers.push_back(std::move(handler)); }
    /// Called when the clip of `state` ends, before the OnClipEnd handlers; replaces the last one.
    void SetStateEndCallback(const std::string& state, std::function<void()> callback);

    /// Multiplies the rate of every state; 0 holds, negative values count as 0.
    float speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    UpdateMode updateMode() const { return m_updateMode; }
    void SetUpdateMode(UpdateMode mode) { m_updateMode = mode; }
    /// True keeps state, time and parameters across a disable instead of starting afresh.
    bool keepStateOnDisable() const { return m_keepState; }
    void SetKeepStateOnDisable(bool value) { m_keepState = value; }

    /// Advances by `seconds` of animation time (before speed), as one update would.
    void Tick(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct State {
        std::string name;
        AnimationClip clip;
        float speed = 1;
        std::function<void()> onEnd;
    };
    struct Parameter {
        std::string name;
        bool isTrigger = false;
        bool defaultValue = false;
        bool value = false;
    };
    struct ResolvedTransition {
        int from = -1;  // -1: any state
        int to = -1;    // -1: unusable (unknown state)
        std::vector<std::pair<int, Condition::Kind>> conditions;  // parameter index, test
        bool hasExitTime = false;
        float exitTime = 1;
    };

    int FindState(const std::string& name) const;
    int FindParameter(const std::string& name) const;
    Parameter* ParameterFor(const std::string& name, bool trigger, const char* action);
    void Resolve();
    bool TryTransitions();
    bool ConditionsHold(const ResolvedTransition& t) const;
    void EnterState(int index);
    void LeaveState();
    void ResetToDefault();
    void ApplyPose(float time);
    void FireClipEnd();

    void SetTargetSprite(const Sprite* sprite);
    bool TargetColor(Color& out);
    void SetTargetColor(Color color);

    // What every update reads comes first, so a frame's tick touches as few cache lines of
    // the animator as it can (fields of a rare path follow).
    int m_current = -1;
    float m_time = 0;
    int m_loops = 0;
    int m_frame = -1;
    float m_speed = 1;
    UpdateMode m_updateMode = UpdateMode::Scaled;
    bool m_ended = false;
    bool m_resolvedDirty = true;
    /// Some resolved transition waits on an exit time, so time alone can open it.
    bool m_anyExitTime = false;
    /// The transitions were tested with the parameters and state as they are now, and none
    /// was open: without an exit time nothing can open until a parameter or the state changes.
    bool m_transitionsSettled = false;
    bool m_customTarget = false;
    // The values the current state's curves are relative to, and what they touched.
    bool m_curvesLive = false;
    bool m_keepState = false;
    bool m_wasDisabled = false;
    unsigned m_generation = 0;  // bumped on every state entry, so callbacks can tell
    // The current state's figures a tick reads, taken at its entry (a state's clip and speed do
    // not change once added), so a tick need not read the state itself.
    float m_stateSpeed = 1;
    float m_stateLength = 0;
    float m_stateFps = 0;
    int m_stateFrames = 0;
    bool m_stateLoop = false;
    std::vector<State> m_states;
    Ref<SpriteRenderer> m_renderer;

    std::vector<Parameter> m_parameters;
    std::vector<Transition> m_transitions;
    std::vector<ResolvedTransition> m_resolved;
    int m_default = -1;

    std::vector<ClipEndHandler> m_clipEndHandlers;
    Target m_target;

    Vector3 m_baseScale{1, 1, 1};
    float m_baseRotation = 0;
    float m_baseAlpha = 1;
};

}  // namespace engine
