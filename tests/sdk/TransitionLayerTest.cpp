/*
 * Tests a shared full-screen image that fades in, runs an action while the screen is covered, and
 * fades out again. Each test starts a fade through a static call, which creates the layer if there
 * is none, then advances time with Run or Frame and reads the image's opacity and enabled flag.
 * The task of a fade around an action finishes only after the fade-out, whether the action
 * succeeded or threw.
 */
#include "LayerTestSupport.h"

#include "sdk/TransitionLayer.h"

#include "engine/async/TaskCompletionSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <stdexcept>

namespace Ambrix::testing {
namespace {

class TransitionLayerTest : public LayerTest {
protected:
    // Needs an existing layer: SharedInstance() is null until the first fade call, and this would
    // dereference it.
    float Alpha() { return TransitionLayer::SharedInstance()->image()->color().a; }
    bool Shown() { return TransitionLayer::SharedInstance()->image()->enabled(); }
};

TEST_F(TransitionLayerTest, TheLayerIsMadeOnFirstUseTransparentHiddenAndAboveTheGame) {
    EXPECT_EQ(TransitionLayer::SharedInstance(), nullptr);
    engine::Canvas& game = engine::Canvas::Create("Game", 100);
    engine::Task<void> out = TransitionLayer::FadeOut(0);
    TransitionLayer* layer = TransitionLayer::SharedInstance();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(Alpha(), 0);
    engine::Canvas* canvas = layer->gameObject().GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_GT(canvas->sortingOrder(), game.sortingOrder());
    Run(0.1);
    EXPECT_TRUE(out.IsCompleted());
    EXPECT_FALSE(Shown());
}

TEST_F(TransitionLayerTest, FadeRunsTheActionBehindAnOpaqueImageAndReturnsItsResult) {
    engine::TaskCompletionSource<int> action;
    bool started = false;
    engine::Task<int> fade = TransitionLayer::Fade(0.5f, [&] {
        started = true;
        return action.GetTask();
    });
    EXPECT_TRUE(Shown());
    // The fade takes 0.5 seconds each way, so 0.25 is halfway in and the action must still wait.
    // After 0.3 more, 0.55 in all, the image is opaque and the action has started.
    Run(0.25);
    EXPECT_FALSE(started);
    EXPECT_GT(Alpha(), 0.2f);
    EXPECT_LT(Alpha(), 1.0f);
    Run(0.3);
    EXPECT_TRUE(started);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    action.SetResult(42);
    Run(0.1);
    // The action has its result, but only 0.1 of the 0.5 seconds of fade-out have passed, so the
    // caller does not get it yet.
    EXPECT_FALSE(fade.IsCompleted());
    Run(0.5);
    ASSERT_TRUE(fade.IsCompleted());
    EXPECT_EQ(fade.Result(), 42);
    EXPECT_FLOAT_EQ(Alpha(), 0);
    EXPECT_FALSE(Shown());
}

TEST_F(TransitionLayerTest, AFailingActionStillFadesOutBeforeTheErrorArrives) {
    engine::TaskCompletionSource<void> action;
    engine::Task<void> fade = TransitionLayer::Fade(0.2f, [&] { return action.GetTask(); });
    Run(0.3);
    action.SetException(std::make_exception_ptr(std::runtime_error("load failed")));
    // Halfway through the 0.2 second fade-out that follows the failure; the 0.2 below take it past
    // its end.
    Run(0.1);
    EXPECT_FALSE(fade.IsCompleted()) << "the error waits for the fade-out";
    EXPECT_TRUE(Shown());
    Run(0.2);
    ASSERT_TRUE(fade.IsFaulted());
    EXPECT_THROW(fade.Result(), std::runtime_error);
    EXPECT_FALSE(Shown());
}

TEST_F(TransitionLayerTest, FadeOutDuringAFadeInStartsFromTheOpacityReached) {
    engine::Task<void> in = TransitionLayer::FadeIn(1.0f);
    Run(0.5);
    float reached = Alpha();
    ASSERT_GT(reached, 0.3f);
    ASSERT_LT(reached, 1.0f);
    engine::Task<void> out = TransitionLayer::FadeOut(1.0f);
    // The stopped fade's task completes at once, so whatever waited behind it goes on.
    EXPECT_TRUE(in.IsCompleted());
    Frame();
    // One frame of a one-second fade moves the opacity only a little. Starting again from 1 would
    // put it above `reached`, and jumping to 0 would break the lower bound.
    EXPECT_LT(Alpha(), reached);
    EXPECT_GT(Alpha(), reached - 0.1f);
    Run(1.0);
    EXPECT_TRUE(out.IsCompleted());
    EXPECT_FLOAT_EQ(Alpha(), 0);
    EXPECT_FALSE(Shown());
}

TEST_F(TransitionLayerTest, FadesRunWhileTheGameIsPaused) {
    // With a time scale of 0 scaled time stands still, so the fade can finish only if it runs on
    // unscaled time.
    engine::Time::SetTimeScale(0);
    engine::Task<void> in = TransitionLayer::FadeIn(0.2f);
    Run(0.3);
    EXPECT_TRUE(in.IsCompleted());
    EXPECT_FLOAT_EQ(Alpha(), 1);
}

TEST_F(TransitionLayerTest, TheLayerSurvivesSceneChangesAndDestroyingItStopsItsFade) {
    engine::Engine::RegisterScene("Scenes/TransitionLayerTestOther", [](engine::Scene&) {});
    engine::Task<void> fade = TransitionLayer::Fade(0.2f, [this] {
        m_engine.LoadSceneAsync("Scenes/TransitionLayerTestOther");
        // The action counts as done at once, so the fade-out does not wait for the scene to load.
        return engine::Task<void>::CompletedTask();
    });
    Run(1);
    EXPECT_TRUE(fade.IsCompletedSuccessfully());
    TransitionLayer* layer = TransitionLayer::SharedInstance();
    ASSERT_NE(layer, nullptr);

    // Five seconds cannot pass in the single frame below, so the completion comes from destroying
    // the layer and not from the fade reaching its end.
    engine::Task<void> in = TransitionLayer::FadeIn(5);
    engine::GameObject::Destroy(&layer->gameObject());
    Frame();
    EXPECT_TRUE(in.IsCompleted());
    EXPECT_EQ(TransitionLayer::SharedInstance(), nullptr);
    // The tween must go with the layer; one left running would have a destroyed image as its
    // target.
    EXPECT_EQ(m_tweens.ActiveCount(), 0);
}

}  // namespace
}  // namespace Ambrix::testing
