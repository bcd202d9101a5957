#pragma once
// Runs every tween of one engine in the frame's Tweens phase: first the scaled ones with the
// frame's deltaTime, then the unscaled ones with its unscaledDeltaTime. A tween made during
// frame N takes its first step in frame N + 1, so it completes in the frame in which the
// time passed since it was made reaches its delay plus duration.
//
// Killing is safe anywhere, callbacks included: a killed tween is only marked, and swept
// out after the frame's tweens have run.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class Object;
class Transform;

namespace detail {
class TweenCore;
}

class TweenManager {
public:
    /// Creates the manager of `engine` (once; later calls return it) and hooks it into the frame.
    static TweenManager& Install(Engine& engine);
    /// The manager of the running engine. Asserts when none is installed.
    static TweenManager& Current();
    /// The manager of the running engine, or null.
    static TweenManager* TryCurrent();

    explicit TweenManager(Engine& engine);
    /// Kills every tween left, silently (handles kept elsewhere then report inactive).
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// Takes a new tween; it starts at the next frame's update.
    void Add(std::shared_ptr<detail::TweenCore> tween);
    /// One frame of tweens (the Tweens phase calls it).
    void Update();

    /// Kills every tween; with `complete` each first jumps to its end. Returns how many.
    int KillAll(bool complete = false);
    /// Kills the tweens whose target is `target`. Returns how many.
    int KillTweensOf(const Object* target, bool complete = false);
    /// The same for the game object of `transform` (the target of transform shortcuts).
    int KillTweensOf(const Transform& transform, bool complete = false);
    /// Kills the tweens with this id. Returns how many.
    int Kill(const std::string& id, bool complete = false);
    int PauseAll();
    int PlayAll();
    /// True while some live tween has `target` as its target.
    bool IsTweening(const Object* target) const;
    /// Live standalone tweens (nested ones count as part of their sequence).
    int ActiveCount() const;

private:
    template <class Pick, class Act>
    int ForEachLive(Pick pick, Act act);
    void Sweep(std::vector<std::shared_ptr<detail::TweenCore>>& list);

    static TweenManager* s_current;

    Engine* m_engine;
    std::vector<std::shared_ptr<detail::TweenCore>> m_active;
    std::vector<std::shared_ptr<detail::TweenCore>> m_pending;  // made but not yet stepped
};

}  // namespace engine
