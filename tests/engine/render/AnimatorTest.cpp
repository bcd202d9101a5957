// The animator's clips and state machine, driven through engine frames on a fixed step of
// 1/64 s (exact in binary, so frame boundaries land where the arithmetic says).

#include "engine/app/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// A frame at 16 fps lasts 1/16 s, which is exactly four of these steps, so the tests can name the
// step on which a frame changes.
constexpr double kStep = 1.0 / 64.0;

// Gives each test one fish with a renderer and an animator, and eight sprites named f0 to f7 so
// that a shown frame can be checked by name. Tests add their own states; the first one added is
// the default and starts at once.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        render.MakeCurrent();
        for (int i = 0; i < 8; ++i) {
            sprites[i].name = fmt::format("f{}", i);
            sprites[i].rect = {0, 0, 10, 10};
        }
        fish = GameObject::Create("fish");
        renderer = &fish->AddComponent<SpriteRenderer>();
        animator = &fish->AddComponent<Animator>();
    }

    /// Frames f<first> .. f<first + count - 1> at 16 fps (four engine steps per frame).
    AnimationClip Clip(const char* name, int first, int count, bool loop) {
        // Clips refer to the fixture's sprites by address, so first + count must not go past 8.
        std::vector<const Sprite*> frames;
        for (int i = first; i < first + count; ++i) frames.push_back(&sprites[i]);
        return AnimationClip::FromFrames(name, frames, 16, loop);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kStep);
    }
    std::string Shown() const { return renderer->sprite() ? renderer->sprite()->name : "none"; }

    RenderSystem render{REEFSHOT_BUILD_DIR "/assets"};
    Engine engine;
    Sprite sprites[8];
    GameObject* fish = nullptr;
    SpriteRenderer* renderer = nullptr;
    Animator* animator = nullptr;
};

struct FrameCase {
    int steps;
    const char* looping;  // shown by a looping 4-frame clip
    const char* once;     // shown by the same clip not looping
};

// Plays the same four frames, 16 steps long, on two animators side by side. At 16 steps the
// looping one wraps to f0 and the other holds f3; at 100 steps 25 frames have passed, and 25 % 4 =
// 1 gives f1.
TEST_F(AnimatorTest, FramesAdvanceAtTheClipRateLoopingOrHolding) {
    const FrameCase cases[] = {
        {0, "f0", "f0"},  {3, "f0", "f0"},  {4, "f1", "f1"},  {12, "f3", "f3"},
        {15, "f3", "f3"}, {16, "f0", "f3"}, {20, "f1", "f3"}, {100, "f1", "f3"},
    };
    GameObject* other = GameObject::Create("once");
    SpriteRenderer& onceRenderer = other->AddComponent<SpriteRenderer>();
    Animator& once = other->AddComponent<Animator>();
    once.AddState("Run", Clip("run", 0, 4, false));
    animator->AddState("Run", Clip("run", 0, 4, true));

    // The steps in the table are totals from the start, so only the difference is run. The rows
    // must stay in rising order, because Steps does nothing with a negative count.
    int done = 0;
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.steps);
        Steps(c.steps - done);
        done = c.steps;
        EXPECT_EQ(Shown(), c.looping);
        EXPECT_EQ(onceRenderer.sprite()->name, c.once);
    }
    EXPECT_TRUE(once.isClipFinished());
    EXPECT_FALSE(animator->isClipFinished());
}

TEST_F(AnimatorTest, SpeedScalesTheRate) {
    animator->AddState("Run", Clip("run", 0, 4, true), 2);  // the state's own speed
    animator->SetSpeed(0.5f);                               // and the animator's: 1x overall
    Steps(4);
    EXPECT_EQ(Shown(), "f1");
    // A change of speed keeps the time already played. The clip stands at 4 steps' worth, and two
    // steps at 2 * 2 = 4x add 8 more, so 12 / 4 gives frame 3.
    animator->SetSpeed(2);
    Steps(2);  // 4x: a frame every step
    EXPECT_EQ(Shown(), "f3");
}

// Compares the two ways to hear of an end: OnClipEnd reports any state by name, while
// SetStateEndCallback is tied to one state. Both must stay silent through the 50 steps in which
// Die is held.
TEST_F(AnimatorTest, ClipEndFiresOnceForAClipThatDoesNotLoopAndPerRunOtherwise) {
    animator->AddState("Die", Clip("die", 0, 2, false));  // 2 frames: ends after 8 steps
    animator->AddState("Swim", Clip("swim", 2, 2, true));
    std::vector<std::string> ends;
    int stateCallbacks = 0;
    animator->OnClipEnd([&](const std::string& state) { ends.push_back(state); });
    animator->SetStateEndCallback("Die", [&] { ++stateCallbacks; });

    Steps(7);
    EXPECT_TRUE(ends.empty());
    Steps(1);
    EXPECT_EQ(ends, (std::vector<std::string>{"Die"}));
    Steps(50);
    EXPECT_EQ(ends, (std::vector<std::string>{"Die"}));
    EXPECT_EQ(stateCallbacks, 1);
    EXPECT_EQ(Shown(), "f1");  // held on the last frame

    ends.clear();
    animator->Play("Swim");
    Steps(16);  // two runs
    EXPECT_EQ(ends, (std::vector<std::string>{"Swim", "Swim"}));
    // Counts whole runs and does not wrap at 1: 16 steps over a clip of 8 steps gives 2.
    EXPECT_NEAR(animator->normalizedTime(), 2, 1e-5f);
}

TEST_F(AnimatorTest, TriggerTakesItsTransitionOnceAndIsUsedUp) {
    animator->AddTrigger("Play");
    animator->AddState("Idle", Clip("idle", 0, 2, true));
    animator->AddState("Wave", Clip("wave", 4, 2, false));
    animator->AddTransition({"Idle", "Wave", {Animator::Condition::Trigger("Play")}});
    // With no conditions, the exit time is all that holds this transition back, so Wave plays to
    // its end before Idle returns.
    animator->AddTransition({"Wave", "Idle", {}, /*hasExitTime=*/true});

    Steps(3);
    EXPECT_EQ(animator->currentState(), "Idle");
    animator->SetTrigger("Play");
    Steps(1);
    EXPECT_EQ(animator->currentState(), "Wave");
    EXPECT_EQ(Shown(), "f4");
    // Two frames take eight steps. The exit is expected one step later, not on the step that
    // finishes the clip, so isClipFinished can still be seen as true here.
    Steps(8);  // the wave ends
    EXPECT_TRUE(animator->isClipFinished());
    Steps(1);  // the exit-time transition
    EXPECT_EQ(animator->currentState(), "Idle");
    // Idle loops and its transition is open all this time, so a trigger left set would have
    // brought Wave back.
    Steps(20);
    EXPECT_EQ(animator->currentState(), "Idle");  // the trigger was used up

    // A trigger nobody takes stays set until reset.
    animator->SetTrigger("Play");
    // Reset before any step runs, so the transition out of Idle never gets to see the trigger.
    animator->ResetTrigger("Play");
    Steps(2);
    EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorTest, BoolsMoveBetweenStatesAndReactivationStartsAfresh) {
    animator->AddBool("isDead");
    animator->AddBool("isBonus");
    animator->AddState("Swim", Clip("swim", 0, 2, true));
    animator->AddState("Bonus", Clip("bonus", 2, 2, true));
    animator->AddState("Die", Clip("die", 4, 2, false));
    // Any state dies; the bonus look comes and goes with its flag.
    animator->AddTransition({"", "Die", {Animator::Condition::If("isDead")}});
    animator->AddTransition({"Swim", "Bonus", {Animator::Condition::If("isBonus")}});
    animator->AddTransition({"Bonus", "Swim", {Animator::Condition::IfNot("isBonus")}});

    // Setting a flag moves nothing by itself; the transition is taken on the next step.
    animator->SetBool("isBonus", true);
    Steps(1);
    EXPECT_EQ(animator->currentState(), "Bonus");
    animator->SetBool("isBonus", false);
    Steps(1);
    EXPECT_EQ(animator->currentState(), "Swim");

    // Both flags are up before the same step, so Swim could go to Bonus or to Die, and the order
    // of checking decides.
    animator->SetBool("isBonus", true);
    animator->SetBool("isDead", true);
    Steps(1);
    EXPECT_EQ(animator->currentState(), "Die");  // any-state transitions come first
    // isDead is still true here. Entering Die again on each step would keep restarting the clip at
    // f4, so reaching f5 shows that it was left to play.
    Steps(30);
    EXPECT_EQ(animator->currentState(), "Die");  // never re-entered from itself
    EXPECT_EQ(Shown(), "f5");

    // A recycled fish comes back swimming, its flags at their defaults.
    fish->SetActive(false);
    fish->SetActive(true);
    // No step has run since the fish came back: the default state, the flags and the first frame
    // are all restored by the activation itself.
    EXPECT_EQ(animator->currentState(), "Swim");
    EXPECT_FALSE(animator->GetBool("isDead"));
    EXPECT_FALSE(animator->GetBool("isBonus"));
    EXPECT_EQ(Shown(), "f0");
}

// Waking starts an animator in its default state, as reactivation does, so parameters and a Play
// made before waking could be lost. Here the flag and the chosen state are set inside the batch
// and read after the closing brace has woken the object.
TEST_F(AnimatorTest, WhatABuilderSetsSurvivesWaking) {
    Animator* built = nullptr;
    {
        WakeBatch batch;  // a template build: everything wakes together at the end
        GameObject* go = GameObject::Create("built");
        go->AddComponent<SpriteRenderer>();
        built = &go->AddComponent<Animator>();
        built->AddBool("isBonus");
        built->AddState("Swim", Clip("swim", 0, 2, true));
        built->AddState("Bonus", Clip("bonus", 2, 2, true));
        built->SetBool("isBonus", true);
        built->Play("Bonus");
    }
    EXPECT_TRUE(built->GetBool("isBonus"));
    EXPECT_EQ(built->currentState(), "Bonus");
}

// Runs two animators under a time scale of 0. Eight steps leave the scaled one on f0, while the
// unscaled one moves on two frames to f2.
TEST_F(AnimatorTest, PausedGameFreezesAnimationUnlessUnscaled) {
    animator->AddBool("go");
    animator->AddState("A", Clip("a", 0, 4, true));
    animator->AddState("B", Clip("b", 4, 4, true));
    animator->AddTransition({"A", "B", {Animator::Condition::If("go")}});
    GameObject* ui = GameObject::Create("ui");
    SpriteRenderer& uiRenderer = ui->AddComponent<SpriteRenderer>();
    Animator& unscaled = ui->AddComponent<Animator>();
    unscaled.SetUpdateMode(Animator::UpdateMode::Unscaled);
    unscaled.AddState("A", Clip("a", 0, 4, true));

    Time::SetTimeScale(0);
    // Set while paused and kept: the transition is taken on the first step after time runs again.
    animator->SetBool("go", true);
    Steps(8);
    EXPECT_EQ(animator->currentState(), "A");  // not even transitions move
    EXPECT_EQ(Shown(), "f0");
    EXPECT_EQ(uiRenderer.sprite()->name, "f2");

    // The scale is reached through a static call and not through this fixture, so it also has to
    // be put back to 1 before the test ends.
    Time::SetTimeScale(1);
    Steps(1);
    EXPECT_EQ(animator->currentState(), "B");
}

// Six steps reach f1. Disabling leaves that sprite on screen, and enabling goes back to f0 with a
// state time of 0 before any step runs.
TEST_F(AnimatorTest, DisabledAnimatorStopsAndStartsAgainFromTheDefault) {
    animator->AddState("A", Clip("a", 0, 4, true));
    Steps(6);
    EXPECT_EQ(Shown(), "f1");
    animator->SetEnabled(false);
    Steps(8);
    EXPECT_EQ(Shown(), "f1");
    animator->SetEnabled(true);
    EXPECT_EQ(Shown(), "f0");
    EXPECT_EQ(animator->stateTime(), 0);
}

// Curve keys are pairs of seconds and value. Scale and alpha multiply what the object had on
// entering the state, rotation is added to it. Half way, at 0.5 s, that gives 0.8 * 0.5 = 0.4, 10
// + 180 = 190 and 0.5 * 0.5 = 0.25.
TEST_F(AnimatorTest, CurvesSpinShrinkAndFadeRelativeToTheStartAndAreUndoneOnLeaving) {
    fish->transform().SetLocalScale({0.8f, 0.8f, 1});
    fish->transform().SetLocalRotation(10);
    renderer->SetColor({1, 1, 1, 0.5f});
    AnimationClip die = Clip("die", 4, 1, false);
    die.scale = {{0, 1}, {1, 0}};
    die.rotation = {{0, 0}, {1, 360}};
    die.alpha = {{0, 1}, {1, 0}};
    animator->AddState("Swim", Clip("swim", 0, 1, true));
    animator->AddState("Die", die);
    animator->Play("Die");
    // The single frame lasts only 1/16 s; the curves, whose last key is at 1 s, stretch the clip
    // to their own length.
    EXPECT_FLOAT_EQ(die.length(), 1);

    Steps(32);  // half way
    EXPECT_NEAR(fish->transform().localScale().x, 0.4f, 1e-5f);
    EXPECT_NEAR(fish->transform().localRotation(), 190, 1e-3f);
    EXPECT_NEAR(renderer->color().a, 0.25f, 1e-5f);
    // 72 steps in all, past the end at 64, so the curves must have settled on their last values.
    Steps(40);
    EXPECT_TRUE(animator->isClipFinished());
    EXPECT_NEAR(fish->transform().localScale().x, 0, 1e-6f);
    EXPECT_NEAR(renderer->color().a, 0, 1e-6f);

    // After the end the curves leave the values to the game...
    fish->transform().SetLocalScale({0.6f, 0.6f, 1});
    Steps(4);
    EXPECT_NEAR(fish->transform().localScale().x, 0.6f, 1e-6f);
    // ...and leaving the state puts back what they started from.
    animator->Play("Swim");
    // The values from before Die come back, 0.8 and not the 0.6 the game wrote in the meantime.
    EXPECT_NEAR(fish->transform().localScale().x, 0.8f, 1e-6f);
    EXPECT_NEAR(fish->transform().localRotation(), 10, 1e-4f);
    EXPECT_NEAR(renderer->color().a, 0.5f, 1e-6f);
}

// The clip is one frame, so it ends on the fourth step, and the callback switches off the very
// object being updated. The other six steps must not call it again. After reactivation the clip
// starts from zero: three steps are too few and the fourth ends it a second time.
TEST_F(AnimatorTest, EndCallbackMayDeactivateTheObject) {
    animator->AddState("Die", Clip("die", 0, 1, false));
    int calls = 0;
    animator->OnClipEnd([&](const std::string&) {
        ++calls;
        fish->SetActive(false);  // the pool takes the fish back from inside the callback
    });
    Steps(10);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(fish->activeSelf());
    fish->SetActive(true);
    Steps(3);
    EXPECT_EQ(calls, 1);
    Steps(1);
    EXPECT_EQ(calls, 2);
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedAndIgnored) {
    animator->AddBool("isDead");
    animator->AddState("Swim", Clip("swim", 0, 2, true));
    // Capturing starts after the valid setup, so only the calls below can add to the count.
    LogCapture log;
    animator->SetBool("isDaed", true);
    animator->SetTrigger("isDead");  // a boolean, not a trigger
    animator->Play("Fly");
    EXPECT_FALSE(animator->GetBool("isDaed"));
    EXPECT_FALSE(animator->GetBool("isDead"));
    EXPECT_EQ(animator->currentState(), "Swim");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "isDaed"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Fly"));
    // One warning for each of the three wrong calls; the GetBool reads in between, one of them
    // with an unknown name, are expected to add none.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
}

TEST_F(AnimatorTest, DrivesAnotherTargetWhenGivenOne) {
    const Sprite* shown = nullptr;
    Color color = Color::White();
    // The three functions show a sprite, read the colour and write the colour. They capture locals
    // of this test by reference, and the fixture's engine outlives those locals, so the fish has
    // to be destroyed before the test returns.
    animator->SetTarget({[&](const Sprite* s) { shown = s; }, [&] { return color; }, [&](Color c) { color = c; }});
    AnimationClip fade = Clip("fade", 3, 1, false);
    fade.alpha = {{0, 1}, {0.5f, 0}};
    animator->AddState("Fade", fade);
    // Adding the first state shows its frame at once, without a step, and through the target given
    // above.
    EXPECT_EQ(shown, &sprites[3]);
    // 16 steps are 0.25 s, half way down a fade of 0.5 s, so the alpha is 0.5.
    Steps(16);
    EXPECT_NEAR(color.a, 0.5f, 1e-5f);
    EXPECT_EQ(renderer->sprite(), nullptr);  // the renderer is left alone
    GameObject::Destroy(fish);  // while the target's variables still live: leaving restores the alpha
    // Lets the destruction go through before the alpha is read.
    Steps(1);
    EXPECT_NEAR(color.a, 1, 1e-6f);
}

}  // namespace
}  // namespace engine
