/*
 * Pins down when tweens start, step, finish and die, and which callbacks fire on the way. Tests
 * mostly advance an engine in frames of 1/60 s; a tween made now takes its first step in the next
 * frame, so one of 0.5 s ends 30 frames later. On the last step the order is OnUpdate, OnComplete,
 * OnKill, unless a kill in between cuts it short. The later groups use tween handles and the
 * manager to pause, jump, kill and restart, then check that handles stay usable when a target
 * object or the whole engine is gone.
 */
#include "TweenTestSupport.h"
#include "engine/app/Log.h"
#include "engine/core/Component.h"
#include "engine/tween/Tweens.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

using TimingTest = TweenTest;

/// Runs `action` in its Update of frame `frame`.
class ActsOnFrame : public Component {
public:
    // Matched for equality, so it has to be a frame that has not been updated yet; a past one
    // never runs the action.
    long long frame = 0;
    std::function<void()> action;
    void Update() override {
        // The check for an empty action matters because calling an empty std::function throws.
        if (Time::frameCount() == frame && action) action();
    }
};

TEST_F(TimingTest, ATweenCompletesInTheFrameWhereTheTimeSinceItWasMadeReachesItsDuration) {
    // Made between frames, in a component's Update, or in another tween's callback: each
    // takes its first step in the next frame and completes 30 frames after the one it was made in.
    long long betweenFrames = 0, inUpdate = 0, inCallback = 0, callbackMadeIn = 0;
    Frames(3);
    Tweens::DelayedCall(0.5f, [&] { betweenFrames = FrameCount(); });

    auto& actor = GameObject::Create("actor")->AddComponent<ActsOnFrame>();
    actor.frame = 10;
    actor.action = [&] { Tweens::DelayedCall(0.5f, [&] { inUpdate = FrameCount(); }); };

    Tweens::DelayedCall(0.25f, [&] {
        callbackMadeIn = FrameCount();
        Tweens::DelayedCall(0.5f, [&] { inCallback = FrameCount(); });
    });
    Frames(60);
    EXPECT_EQ(betweenFrames, 3 + 30);
    EXPECT_EQ(inUpdate, 10 + 30);
    EXPECT_EQ(callbackMadeIn, 3 + 15);
    EXPECT_EQ(inCallback, callbackMadeIn + 30);
}

TEST_F(TimingTest, DurationsThatAreNotExactInBinaryStillEndOnTheirFrame) {
    // The fractional values are not exact as floats, and neither is a step of 1/60 s, so the
    // summed time can fall just short of the duration on the right frame. 0.7 s must still end
    // after 42 frames and not 43.
    for (float d : {0.1f, 0.2f, 0.3f, 0.7f, 1.1f, 2.f}) {
        SCOPED_TRACE(d);
        long long start = FrameCount(), done = -1;
        Tweens::Float(0, 1, d, [](float) {}).OnComplete([&] { done = FrameCount(); });
        // Two frames more than needed, so a slightly late end is recorded and reported as a wrong
        // count instead of leaving done at -1.
        Frames(static_cast<int>(std::lround(d * 60)) + 2);
        EXPECT_EQ(done - start, std::lround(d * 60));
    }
}

TEST_F(TimingTest, DelayWaitsThenReadsTheStartValue) {
    Transform& t = NewTransform();
    Tween move = Tweens::MoveX(t, 10, 0.5f).SetDelay(0.25f).SetEase(Ease::Linear);
    Frames(10);
    t.SetPosition({4, 0, 0});  // moved during the delay: the tween starts from here
    // Frame 15 uses up the delay exactly: the tween is due to begin, but no time of it has passed.
    // Elapsed leaves the delay out.
    Frames(5);
    EXPECT_EQ(t.position().x, 4);
    EXPECT_FLOAT_EQ(move.Elapsed(), 0);
    Frames(15);
    EXPECT_NEAR(t.position().x, 7, 1e-4f);
    Frames(14);
    EXPECT_FALSE(move.IsComplete());
    Frames(1);
    EXPECT_TRUE(move.IsComplete());
    EXPECT_EQ(t.position().x, 10);
}

TEST_F(TimingTest, TheStepThatEndsADelayAlsoMovesTheTween) {
    Transform& t = NewTransform();
    Tweens::MoveX(t, 1, 0.4f).SetDelay(0.1f).SetEase(Ease::Linear);
    m_engine.Step(0.3);  // one long frame: 0.1 s of delay, then 0.2 s of tween
    // The 0.2 s left over from the delay are half of the 0.4 s move.
    EXPECT_NEAR(t.position().x, 0.5f, 1e-4f);
}

TEST_F(TimingTest, LoopTypes) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        float atOneAndAHalf;  // after 1.5 loops
        float atEnd;
    };
    // Yoyo ends where its last loop runs to: back at 0 after two loops, at 1 after three.
    // Incremental starts a loop from the end of the one before, so the second goes from 1 to 2.
    const Case cases[] = {
        {"Restart", 2, LoopType::Restart, 0.5f, 1},
        {"Yoyo", 2, LoopType::Yoyo, 0.5f, 0},
        {"YoyoThree", 3, LoopType::Yoyo, 0.5f, 1},
        {"Incremental", 2, LoopType::Incremental, 1.5f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = NewTransform();
        int completes = 0;
        Tween tween = Tweens::MoveX(t, 1, 0.5f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
            ++completes;
        });
        Frames(45);
        EXPECT_NEAR(t.position().x, c.atOneAndAHalf, 1e-4f);
        EXPECT_EQ(tween.CompletedLoops(), 1);
        // 45 frames are gone, so this stops one frame before the end: at 59 for two loops and 89
        // for three.
        Frames(30 * c.loops - 46);
        EXPECT_FALSE(tween.IsComplete());
        Frames(1);
        EXPECT_TRUE(tween.IsComplete());
        EXPECT_EQ(t.position().x, c.atEnd);
        EXPECT_EQ(completes, 1) << "OnComplete once, at the end of the last loop";
    }
}

TEST_F(TimingTest, YoyoRunsTheEaseBackwards) {
    Transform& t = NewTransform();
    Tweens::MoveX(t, 1, 0.5f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    // Halfway out, InQuad gives 0.5 * 0.5 = 0.25. Frame 45 is halfway back and must show 0.25
    // again; easing the return afresh would give 1 - 0.25 = 0.75.
    Frames(15);
    float out = t.position().x;
    Frames(30);
    EXPECT_NEAR(t.position().x, out, 1e-4f) << "the way back passes the same values";
}

TEST_F(TimingTest, InfiniteLoopsRunUntilCompletedOrKilled) {
    Transform& t = NewTransform();
    bool completed = false;
    Tween tween = Tweens::MoveX(t, 1, 0.5f).SetLoops(-1).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
    // 20.5 loops of 30 frames. The wider tolerance below leaves room for the rounding that builds
    // up over 615 steps.
    Frames(600 + 15);
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_EQ(tween.CompletedLoops(), 20);
    EXPECT_NEAR(t.position().x, 0.5f, 1e-3f);
    EXPECT_TRUE(std::isinf(tween.Duration()));
    tween.Complete();  // the end of the loop it is in
    EXPECT_TRUE(completed);
    EXPECT_EQ(t.position().x, 1);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TimingTest, UnscaledTweensRunWhileTimeIsStoppedAndScaledOnesWait) {
    Transform& scaled = NewTransform();
    Transform& unscaled = NewTransform();
    Time::SetTimeScale(0);
    Tween a = Tweens::MoveX(scaled, 1, 0.5f);
    Tween b = Tweens::MoveX(unscaled, 1, 0.5f).SetUpdate(true);
    Tween call = Tweens::DelayedCall(0.5f, [] {}).SetUpdate(true);
    // At time scale 0 these frames add no scaled time: a stays at its start but still counts as
    // playing, while the tweens set to unscaled time finish.
    Frames(30);
    EXPECT_EQ(scaled.position().x, 0);
    EXPECT_TRUE(a.IsPlaying());
    EXPECT_EQ(unscaled.position().x, 1);
    EXPECT_TRUE(b.IsComplete());
    EXPECT_TRUE(call.IsComplete());
    Time::SetTimeScale(2);
    Frames(15);
    EXPECT_EQ(scaled.position().x, 1) << "twice as fast at time scale 2";
}

TEST_F(TimingTest, ScaledTweensStepBeforeUnscaledOnesWhateverTheirOrder) {
    std::vector<std::string> order;
    Tweens::Float(0, 1, 1, [&](float) { order.push_back("unscaled"); }).SetUpdate(true);
    Tweens::Float(0, 1, 1, [&](float) { order.push_back("scaled"); });
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"scaled", "unscaled"}));
}

TEST_F(TimingTest, NumberTweensHandEveryValueAndRoundIntegers) {
    std::vector<int> ints;
    float f = -1;
    Tweens::Int(0, 52, 0.5f, [&](int v) { ints.push_back(v); }).SetEase(Ease::Linear);
    Tweens::Float(2, -3, 0.5f, [&](float v) { f = v; });
    Frames(15);
    EXPECT_EQ(ints.back(), 26);
    Frames(15);
    EXPECT_EQ(ints.size(), 30u);
    EXPECT_EQ(ints.back(), 52);
    EXPECT_EQ(f, -3);
    EXPECT_TRUE(std::is_sorted(ints.begin(), ints.end()));
}

TEST_F(TimingTest, GenericToReadsTheStartFromTheGetter) {
    float f = 0.3f;
    int i = 7;
    Vector2 v2{1, 1};
    Vector3 v3{1, 2, 3};
    Color c = Color::White();
    // The getters and setters work on the locals by reference, so these must outlive the tweens;
    // 30 frames finish them inside the test.
    Tweens::To<float>([&] { return f; }, [&](float v) { f = v; }, 1.7f, 0.5f);
    Tweens::To<int>([&] { return i; }, [&](int v) { i = v; }, -3, 0.5f).SetEase(Ease::Linear);
    Tweens::To<Vector2>([&] { return v2; }, [&](Vector2 v) { v2 = v; }, {0.3f, -0.1f}, 0.5f);
    Tweens::To<Vector3>([&] { return v3; }, [&](Vector3 v) { v3 = v; }, {-1, 0.7f, 0}, 0.5f);
    Tweens::To<Color>([&] { return c; }, [&](Color v) { c = v; }, Color(0.2f, 0.4f, 0.6f, 0.1f), 0.5f);
    Frames(15);
    EXPECT_EQ(i, 2);
    Frames(15);
    EXPECT_EQ(f, 1.7f);
    EXPECT_EQ(i, -3);
    EXPECT_EQ(v2, (Vector2{0.3f, -0.1f}));
    EXPECT_EQ(v3, (Vector3{-1, 0.7f, 0}));
    EXPECT_EQ(c, Color(0.2f, 0.4f, 0.6f, 0.1f));
}

using CallbackTest = TweenTest;

TEST_F(CallbackTest, UpdateEveryStepCompleteOnceThenKill) {
    std::vector<std::string> events;
    Tween tween = Tweens::Float(0, 1, 0.1f, [](float) {})
                      .OnUpdate([&] { events.push_back("update"); })
                      .OnComplete([&] { events.push_back("complete"); })
                      .OnKill([&] { events.push_back("kill"); });
    Frames(20);
    // 0.1 s is six steps. The sixth still calls OnUpdate before OnComplete, and the 14 frames
    // after it add nothing.
    std::vector<std::string> expected(6, "update");
    expected.push_back("complete");
    expected.push_back("kill");
    EXPECT_EQ(events, expected);
    EXPECT_EQ(m_tweens.ActiveCount(), 0);
}

TEST_F(CallbackTest, DelayedCallFiresItsFunctionAndOnComplete) {
    std::vector<std::string> events;
    Tweens::DelayedCall(0.2f, [&] { events.push_back("call"); }).OnComplete([&] { events.push_back("complete"); });
    Frames(11);
    EXPECT_TRUE(events.empty());
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"call", "complete"}));
}

TEST_F(CallbackTest, KillWithCompleteJumpsToTheEndAndFiresOnComplete) {
    Transform& t = NewTransform();
    std::vector<std::string> events;
    Tween tween = Tweens::MoveX(t, 5, 1)
                      .OnComplete([&] { events.push_back("complete"); })
                      .OnKill([&] { events.push_back("kill"); });
    Frames(10);
    tween.Kill(true);
    EXPECT_EQ(t.position().x, 5);
    EXPECT_EQ(events, (std::vector<std::string>{"complete", "kill"}));
    EXPECT_FALSE(tween.IsActive());
    tween.Kill(true);  // a second kill does nothing
    Frames(5);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(CallbackTest, KillWithoutCompleteStopsWhereItIs) {
    Transform& t = NewTransform();
    bool completed = false, killed = false;
    Tween tween = Tweens::MoveX(t, 5, 1).OnComplete([&] { completed = true; }).OnKill([&] { killed = true; });
    Frames(10);
    float x = t.position().x;
    tween.Kill();
    Frames(60);
    EXPECT_EQ(t.position().x, x);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(killed);
}

TEST_F(CallbackTest, KillingInsideOnUpdateStopsAtOnceAndSkipsOnComplete) {
    Transform& t = NewTransform();
    Transform& other = NewTransform();
    int updates = 0;
    bool completed = false;
    Tween victim = Tweens::MoveX(other, 5, 1);
    // Declared before it is assigned so that the callback can capture it by reference; by the
    // first step it holds the real handle.
    Tween tween;
    tween = Tweens::MoveX(t, 5, 0.1f)
                .OnUpdate([&] {
                    if (++updates == 3) {
                        tween.Kill();   // itself
                        victim.Kill();  // a later one in the same frame
                    }
                })
                .OnComplete([&] { completed = true; });
    Frames(3);
    // Read straight after the third update, in which both were killed; neither value may change
    // from here on.
    float x = t.position().x, ox = other.position().x;
    Frames(20);
    EXPECT_EQ(updates, 3);
    EXPECT_FALSE(completed);
    EXPECT_EQ(t.position().x, x);
    EXPECT_EQ(other.position().x, ox);
    EXPECT_EQ(m_tweens.ActiveCount(), 0);
}

TEST_F(CallbackTest, KillingInTheLastOnUpdateSkipsOnComplete) {
    bool completed = false, killed = false;
    Tween tween;
    tween = Tweens::Float(0, 1, 0.1f, [](float) {})
                .OnUpdate([&] {
                    // True in the last step, when OnUpdate has run but OnComplete is still to
                    // come. The kill wins: OnComplete is dropped, but OnKill still fires.
                    if (tween.Elapsed() >= 0.1f) tween.Kill();
                })
                .OnComplete([&] { completed = true; })
                .OnKill([&] { killed = true; });
    Frames(10);
    EXPECT_TRUE(killed);
    EXPECT_FALSE(completed);
}

TEST_F(CallbackTest, ACallbackHoldingItsOwnHandleDoesNotKeepTheTweenAlive) {
    // The callback owns this handle and the tween's state holds the callback. If the handle owned
    // the state in turn and nothing let go of the callback, the three would keep each other alive
    // for good.
    auto self = std::make_shared<Tween>();
    *self = Tweens::Float(0, 1, 0.1f, [](float) {}).OnUpdate([self] { (void)self->Elapsed(); });
    std::weak_ptr<detail::TweenCore> state = self->core();
    self.reset();  // only the tween's own callback holds the handle now
    Frames(7);     // completes, then is swept
    EXPECT_TRUE(state.expired());
}

TEST_F(CallbackTest, KillAllInsideACallbackLeavesTweensMadeAfterIt) {
    int survivorSteps = 0;
    Tweens::Float(0, 1, 1, [](float) {});
    // Fires in frame 6, when KillAll takes the idle tweens made before and after this one. The new
    // tween takes its first step in frame 7, which makes three steps by frame 9.
    Tweens::DelayedCall(0.1f, [&] {
        Tweens::KillAll();
        Tweens::Float(0, 1, 1, [&](float) { ++survivorSteps; });
    });
    Tweens::Float(0, 1, 1, [](float) {});
    Frames(6);
    EXPECT_EQ(m_tweens.ActiveCount(), 1);
    Frames(3);
    EXPECT_EQ(survivorSteps, 3);
}

TEST_F(CallbackTest, ACallbackThatThrowsIsLoggedAndOnlyItsTweenDies) {
    LogCapture log;
    Transform& t = NewTransform();
    Tween bad = Tweens::Float(0, 1, 1, [](float) {}).OnUpdate([] { throw std::runtime_error("boom"); });
    Tween good = Tweens::MoveX(t, 1, 0.5f);
    // The first step throws. The exception must not escape Frames or stop the stepping of other
    // tweens, or the good one would never reach its end.
    Frames(30);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
    EXPECT_FALSE(bad.IsActive());
    EXPECT_EQ(t.position().x, 1);
}

TEST_F(CallbackTest, AutoKillOffKeepsACompleteTweenForRestart) {
    Transform& t = NewTransform();
    int completes = 0;
    Tween tween = Tweens::MoveX(t, 2, 0.25f).SetAutoKill(false).OnComplete([&] { ++completes; });
    // The 15 frames of the tween and five more: it is kept though complete, and no longer counts
    // as playing.
    Frames(20);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_FALSE(tween.IsPlaying());
    tween.Restart();
    EXPECT_EQ(t.position().x, 0) << "back at the start value it read first";
    Frames(15);
    EXPECT_EQ(t.position().x, 2);
    EXPECT_EQ(completes, 2);
    tween.Kill();
    EXPECT_EQ(m_tweens.ActiveCount(), 0);
}

TEST_F(CallbackTest, RestartingInOnCompleteLoopsByHand) {
    int completes = 0;
    Tween tween;
    tween = Tweens::Float(0, 1, 0.1f, [](float) {}).OnComplete([&] {
        // Restarting here keeps the finished tween from being killed afterwards. The third
        // completion lets it go; three runs of 6 frames fit well within the 30.
        if (++completes < 3) tween.Restart();
    });
    Frames(30);
    EXPECT_EQ(completes, 3);
    EXPECT_FALSE(tween.IsActive());
}

using ControlTest = TweenTest;

TEST_F(ControlTest, NoTweenHandleIgnoresEverything) {
    Tween none;
    EXPECT_FALSE(none);
    // The setters can be chained even on an empty handle; the callback would fail the test if
    // Complete or Kill(true) below ever reached it.
    none.SetEase(Ease::Linear).SetDelay(1).SetLoops(3).OnComplete([] { FAIL(); });
    none.Pause();
    none.Play();
    none.Restart();
    none.Complete();
    none.Goto(1);
    none.Kill(true);
    EXPECT_FALSE(none.IsActive());
    EXPECT_FALSE(none.IsPlaying());
    EXPECT_EQ(none.Duration(), 0);
}

TEST_F(ControlTest, PauseHoldsTheTweenAndPlayResumesIt) {
    Transform& t = NewTransform();
    Tween tween = Tweens::MoveX(t, 1, 0.5f).SetEase(Ease::Linear);
    Frames(10);
    tween.Pause();
    EXPECT_FALSE(tween.IsPlaying());
    float x = t.position().x;
    Frames(30);
    EXPECT_EQ(t.position().x, x);
    tween.Play();
    Frames(19);
    EXPECT_FALSE(tween.IsComplete());
    Frames(1);
    EXPECT_EQ(t.position().x, 1);
}

TEST_F(ControlTest, GotoShowsThatMomentAndTheEndCompletes) {
    Transform& t = NewTransform();
    bool completed = false;
    Tween tween = Tweens::MoveX(t, 4, 1).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
    // Writes the value inside the call: 0.25 of the way to 4 is 1. Playing goes on from there, so
    // 30 frames later the tween is at 0.75 s.
    tween.Goto(0.25f);
    EXPECT_EQ(t.position().x, 1);
    EXPECT_FLOAT_EQ(tween.Elapsed(), 0.25f);
    Frames(30);
    EXPECT_NEAR(t.position().x, 3, 1e-4f);
    tween.Goto(1);
    EXPECT_TRUE(completed);
}

TEST_F(ControlTest, ManagerKillsByTargetAndById) {
    Transform& a = NewTransform({}, "a");
    Transform& b = NewTransform({}, "b");
    Tween a1 = Tweens::MoveX(a, 1, 1);
    Tween a2 = Tweens::Scale(a, 2, 1);
    Tween b1 = Tweens::MoveX(b, 1, 1);
    Tween named = Tweens::Float(0, 1, 1, [](float) {}).SetId("bar");
    EXPECT_TRUE(m_tweens.IsTweening(&a.gameObject()));
    EXPECT_EQ(m_tweens.ActiveCount(), 4);

    // Both tweens of a go, and the return value says how many. They were made on the transform,
    // yet IsTweening finds them by its game object.
    EXPECT_EQ(m_tweens.KillTweensOf(a), 2);
    EXPECT_FALSE(a1.IsActive());
    EXPECT_FALSE(a2.IsActive());
    EXPECT_TRUE(b1.IsActive());
    EXPECT_FALSE(m_tweens.IsTweening(&a.gameObject()));

    EXPECT_EQ(m_tweens.Kill("nothing"), 0);
    EXPECT_EQ(Tweens::Kill("bar", true), 1);
    EXPECT_TRUE(named.IsComplete());
    EXPECT_EQ(m_tweens.ActiveCount(), 1);
}

TEST_F(ControlTest, PauseAllAndPlayAll) {
    Transform& t = NewTransform();
    Tween tween = Tweens::MoveX(t, 1, 0.5f);
    Frames(5);
    EXPECT_EQ(m_tweens.PauseAll(), 1);
    Frames(60);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsComplete());
    m_tweens.PlayAll();
    Frames(25);
    EXPECT_TRUE(tween.IsComplete());
}

TEST_F(ControlTest, KillAllWithCompleteFinishesEveryTween) {
    Transform& t = NewTransform();
    int calls = 0;
    Tweens::MoveX(t, 3, 1);
    Tweens::DelayedCall(5, [&] { ++calls; });
    // Finishing does not wait for the time to pass: the call due in 5 s runs now.
    EXPECT_EQ(Tweens::KillAll(true), 2);
    EXPECT_EQ(t.position().x, 3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(m_tweens.ActiveCount(), 0);
}

using TargetLifeTest = TweenTest;

TEST_F(TargetLifeTest, ATweenDiesSilentlyWithItsTarget) {
    Transform& t = NewTransform();
    bool completed = false, killed = false;
    Tween tween = Tweens::MoveX(t, 5, 1).OnComplete([&] { completed = true; }).OnKill([&] { killed = true; });
    Tween other = Tweens::Float(0, 1, 1, [](float) {});
    Frames(10);

    auto& actor = GameObject::Create("actor")->AddComponent<ActsOnFrame>();
    // The next frame, so that the deletion is requested from within an Update rather than between
    // frames.
    actor.frame = FrameCount() + 1;
    actor.action = [&] { GameObject::Destroy(&t.gameObject()); };
    Frames(1);  // destroyed at the end of this frame; the tween still moved it during the frame
    // The object is gone now, and this step finds that out and drops the tween, without OnComplete
    // or OnKill.
    Frames(1);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_TRUE(other.IsActive());
    EXPECT_EQ(m_tweens.ActiveCount(), 1);
    Frames(60);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(killed);
}

TEST_F(TargetLifeTest, ControlCallsAfterTheTargetIsDeletedDoNotTouchIt) {
    Transform& t = NewTransform();
    bool completed = false;
    Tween tween = Tweens::MoveX(t, 5, 1).OnComplete([&] { completed = true; });
    Frames(5);
    GameObject::Destroy(&t.gameObject());
    Frames(1);  // deleted now; the manager has not noticed yet
    // Completing would normally write the end position, but the transform is gone: the tween has
    // to end without writing it or calling OnComplete.
    tween.Kill(true);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TargetLifeTest, SetTargetBindsAnyTweenToAnObject) {
    GameObject* owner = GameObject::Create("owner");
    bool called = false;
    // A delayed call has no object of its own; the target gives it one to die with.
    Tween call = Tweens::DelayedCall(0.5f, [&] { called = true; }).SetTarget(owner);
    GameObject::Destroy(owner);
    Frames(60);
    EXPECT_FALSE(called);
    EXPECT_FALSE(call.IsActive());
}

TEST(TweenHandleTest, HandlesOutliveTheirEngine) {
    // Declared outside the block so they outlive the engine; calls too, as the callback refers to
    // it.
    Tween move, call;
    int calls = 0;
    {
        Engine engine;
        TweenManager::Install(engine);
        Transform& t = GameObject::Create("x")->transform();
        move = Tweens::MoveX(t, 1, 1);
        call = Tweens::DelayedCall(1, [&] { ++calls; });
        engine.Step(kFrame);
    }
    EXPECT_EQ(TweenManager::TryCurrent(), nullptr);
    // The tweens died with the engine, silently; the handles stay safe to use.
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(call.IsActive());
    move.Kill(true);
    call.Kill(true);
    call.Restart();
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace engine
