// The fish layer as the scene builder makes it, the fish templates, the links into the scene,
// and the decorative movers.

#include "fish/FishTestSupport.h"
#include "fish/MoveAround.h"
#include "fish/SwordFishController.h"

#include "engine/app/Log.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "shell/MainManager.h"

#include <gtest/gtest.h>

namespace reef::test {
namespace {

using engine::Vector3;
using SceneTest = FishFieldTest;

// Each template is checked as Instantiate leaves it, without SetUpFish, so these are the resting
// values that every later setup starts from.
TEST_F(SceneTest, EveryFishTemplateIsACompleteFish) {
    // Opened before the loop, so an error logged while any one of the kinds is made still counts
    // at the end.
    engine::LogCapture log;
    for (int kind = 0; kind < FishController::kKindCount; ++kind) {
        SCOPED_TRACE(kind);
        // A failed ASSERT leaves the whole test, not just this kind, so later kinds go unchecked
        // until the first broken one is mended.
        ASSERT_TRUE(engine::Engine::HasTemplate(FishPool::FishTemplatePath(kind)));
        engine::GameObject* object = m_engine->Instantiate(FishPool::FishTemplatePath(kind));
        auto* fish = object->GetComponent<FishController>();
        ASSERT_NE(fish, nullptr);
        EXPECT_EQ(fish->id, kind);
        EXPECT_EQ(object->tag(), kFishTag);
        EXPECT_EQ(object->transform().localScale().x, FishController::kRestScale);

        auto* body = object->GetComponent<engine::PolygonCollider2D>();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->layer(), ContactLayers::kFish);
        EXPECT_EQ(body->mask(), ContactLayers::kFishMask);
        // A collider can exist and still have no usable outline; the width check catches that.
        EXPECT_GT(body->bounds().width, 0.1f);

        ASSERT_TRUE(fish->animator);
        for (const char* state : {"Swim", "Bonus", FishController::kDeathState})
            EXPECT_TRUE(fish->animator->HasState(state)) << state;
        ASSERT_TRUE(fish->spriteFish);
        EXPECT_NE(fish->spriteFish->sprite(), nullptr);
        EXPECT_FALSE(fish->CoinParticle->activeSelf());
        EXPECT_FALSE(fish->StarParticle->activeSelf());
        EXPECT_FALSE(fish->StunEffect->enabled());
        EXPECT_FALSE(fish->StunAnimator->enabled());

        auto* sword = object->GetComponent<SwordFishController>();
        // Checked both ways: the marlin must have the component and no other kind may have it.
        EXPECT_EQ(sword != nullptr, kind == FishController::kMarlin);
        if (sword) {
            EXPECT_TRUE(sword->SwimmingObject->activeSelf());
            EXPECT_FALSE(sword->DyingObject->activeSelf());
            EXPECT_NE(sword->DyingObject->GetComponent<engine::SpriteRenderer>()->sprite(), nullptr);
        }
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "every picture is shipped";
}

TEST_F(SceneTest, FishLayerHoldsThePoolItsFieldAndTheCrestMarkers) {
    FishPool& pool = BuildFishLayer(nullptr);
    ASSERT_EQ(pool.VectorObject.size(), 4u);
    // The order in the list matters: index 0 is the corner at (-9, 5) and index 3 the opposite one
    // at (9, -5).
    EXPECT_EQ(pool.VectorObject[0]->transform().position(), (Vector3{-9, 5, 0}));
    EXPECT_EQ(pool.VectorObject[3]->transform().position(), (Vector3{9, -5, 0}));
    ASSERT_TRUE(pool.FishPanel);
    ASSERT_TRUE(pool.HunterCrest);
    ASSERT_EQ(pool.PositionObjects.size(), static_cast<size_t>(FishPool::kHunterMarkerCount));
    for (const auto& marker : pool.PositionObjects) {
        // Each bonus fish circles through the crest and stays on the field.
        float r = Vector3::Distance(marker->transform().position(), pool.HunterCrest->transform().position());
        EXPECT_GT(r, 1.0f);
        EXPECT_LT(r, 2.5f);
    }
    // Installed again after the build and before the first frame, so calls made as the pool starts
    // reach the recorders whatever the build left in Links().
    InstallRecorders();
    Frames(1);
    EXPECT_TRUE(pool.IsStarted());
    EXPECT_EQ(pool.hunterPos, pool.HunterCrest->transform().position());
    for (const auto& fish : pool.fishPools) EXPECT_EQ(fish->transform().parent(), &pool.FishPanel->transform());

    // The scene controller's start-of-scene check un-pauses the pool through its hook.
    EXPECT_TRUE(pool.isPause);
    // An ASSERT, because the next line calls the hook and an empty one must not be called.
    ASSERT_TRUE(MainManager::Links().resumeFishPool);
    MainManager::Links().resumeFishPool(pool);
    EXPECT_FALSE(pool.isPause);
}

TEST_F(SceneTest, SceneLinksDoNothingWhileTheirComponentsAreAbsent) {
    LinkFishToScene();
    const FishLinks& links = Links();
    // The recorder from SetUp would return goldAt here, so an empty result shows that
    // LinkFishToScene put its own hook in place.
    EXPECT_EQ(links.goldFlyPosition(), std::nullopt);
    EXPECT_FALSE(links.isPlayMarlin());
    EXPECT_EQ(links.fishMultiplier(), 1);
    // These three return nothing to compare; the test is that they come back with no component to
    // act on.
    links.updateGoldText(10);
    links.disableAllButton(true);
    links.showCatchGold({}, 3);
    bool closed = false, failed = false;
    // Both callbacks write to locals and are checked straight after, so the answer has to come
    // before the call returns.
    links.showInterstitial("scene_game", [&] { closed = true; }, [&] { failed = true; });
    EXPECT_FALSE(closed);
    EXPECT_TRUE(failed) << "no ad policy: the flow goes on as after an error";

    // A fish caught in a bare field still returns to the pool where it was caught.
    FishController& fish = MakeFish(0, {1, 2, 0});
    Frames(1);
    fish.OnDie();
    // 0.8 s is 48 frames, by which time the caught fish must be inactive.
    Seconds(0.8);
    EXPECT_FALSE(fish.gameObject().activeSelf());
}

// ---- decorative movers ------------------------------------------------------------------------

MoveAround& Mover(MoveAround::Mode mode, Vector3 at) {
    engine::GameObject* object = engine::GameObject::Create("Decoration");
    object->transform().SetPosition(at);
    auto& mover = object->AddComponent<MoveAround>();
    // The fields are set before any frame runs, so they are in place when the mover starts.
    mover.mode = mode;
    mover.OffsetX = 3;
    mover.OffsetY = 1;
    mover.Duration = 2;
    return mover;
}

TEST_F(SceneTest, MoversSwimBackAndForthForEver) {
    MoveAround& bob = Mover(MoveAround::Mode::UpAndDown, {1, 2, 0});
    MoveAround& right = Mover(MoveAround::Mode::LeftToRight, {0, 0, 0});
    MoveAround& left = Mover(MoveAround::Mode::RightToLeft, {0, -2, 0});
    Frames(1);  // they start
    for (int leg = 1; leg <= 4; ++leg) {
        SCOPED_TRACE(leg);
        Seconds(2);
        // Odd legs end at the far point and even legs back at the start: bob goes from y 2 to 1 on
        // leg 1 and returns to 2 on leg 2.
        const bool far = leg % 2 == 1;
        EXPECT_NEAR(bob.transform().position().y, far ? 1 : 2, 0.02f);
        EXPECT_NEAR(right.transform().position().x, far ? 3 : 0, 0.02f);
        EXPECT_NEAR(left.transform().position().x, far ? -3 : 0, 0.02f);
        // The sign belongs to the leg just swum: right still shows 0.7 at the end of leg 1 and
        // -0.7 at the end of leg 2. The comparison is exact, so the flip may not be blended.
        EXPECT_EQ(right.transform().localScale().x, far ? 0.7f : -0.7f);
        EXPECT_EQ(left.transform().localScale().x, far ? -0.7f : 0.7f);
    }
}

TEST_F(SceneTest, DestroyingAMoverKillsEveryTween) {
    MoveAround& mover = Mover(MoveAround::Mode::UpAndDown, {});
    engine::GameObject* other = engine::GameObject::Create("Other");
    // This tween moves an unrelated object and lasts 10 s, so within these three frames it can't
    // finish by itself; only the mover's end can stop it.
    engine::Tween t = engine::Tweens::Move(other->transform(), {5, 0, 0}, 10);
    Frames(2);
    // Without this check, a tween that never ran would pass the last line.
    ASSERT_TRUE(t.IsPlaying());
    engine::GameObject::Destroy(&mover.gameObject());
    Frames(1);
    EXPECT_FALSE(t.IsActive());
}

}  // namespace
}  // namespace reef::test
