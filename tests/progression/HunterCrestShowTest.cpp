// The scene-start crest show on a real fish layer and the HUD the builder makes: its timeline on
// unscaled time (it plays through a paused game), when the bonus fish are released with and
// without the Mystic Lure, the clock background's drop on game time, the resting place, the
// hunter theme of the HUD, and sprite choices for damaged levels.

#include "fish/FishTestSupport.h"

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "fish/FishSceneSetup.h"
#include "progression/HunterCrestAnimation.h"
#include "progression/StageClockSetup.h"

#include <gtest/gtest.h>

namespace reef::test {
namespace {

class HunterCrestShowTest : public FishFieldTest {
protected:
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        FishFieldTest::TearDown();
    }

    /// The fish layer and the HUD with the crest, for a player with these relic levels.
    HunterCrestAnimation& Build(int hunter, int mystic) {
        SetRelics(hunter, 0, mystic);
        m_pool = &BuildFishLayer(nullptr);
        InstallRecorders();
        engine::GameObject* hud = engine::GameObject::CreateWith<engine::RectTransform>("HUD");
        BuildStageClock(&hud->transform());
        Frames(1);
        m_pool->SetPause(true);
        return *ServiceManager::GetService<HunterCrestAnimation>();
    }

    /// Runs frames until `seconds` of unscaled time have passed since `start`.
    void RunTo(float start, double seconds) {
        while (engine::Time::unscaledTime() - start < seconds - 1e-6) Frames(1);
    }

    FishPool* m_pool = nullptr;
};

TEST_F(HunterCrestShowTest, TheShowRunsOnUnscaledTimeAndReleasesTheFishOnCue) {
    struct Case {
        int mystic;
        double fishBefore, fishAfter;  // bonus fish are not there at the first time, are at the second
        double playingAt, doneAt;      // the stage has not begun at the first time, has at the second
    };
    const Case cases[] = {
        {0, 0.55, 0.65, 1.95, 2.05},
        {1, 1.45, 1.55, 4.0, 4.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Mystic Lure " << c.mystic);
        NewEngine();
        HunterCrestAnimation& crest = Build(1, c.mystic);
        engine::Time::SetTimeScale(0);  // the game is paused: the show must not wait for it
        const float start = engine::Time::unscaledTime();
        crest.DoAnimation();

        RunTo(start, c.fishBefore);
        EXPECT_TRUE(m_pool->BonusFish.empty());
        RunTo(start, c.fishAfter);
        EXPECT_FALSE(m_pool->BonusFish.empty());
        if (c.mystic > 0) {
            EXPECT_TRUE(crest.MysticPanel->activeSelf());
        }

        RunTo(start, c.playingAt);
        EXPECT_TRUE(crest.IsPlaying());
        EXPECT_TRUE(m_pool->isPause);
        RunTo(start, c.doneAt);
        EXPECT_FALSE(crest.IsPlaying());
        EXPECT_FALSE(m_pool->isPause);
        EXPECT_TRUE(crest.IsCounting());
        EXPECT_NEAR(crest.CrestPanel->transform().localScale().x, HunterCrestAnimation::kShrinkScale, 1e-3);
        EXPECT_NEAR(crest.CrestPanel->transform().position().x, crest.EndPosition->transform().position().x, 1e-2);
        if (c.mystic > 0) {
            EXPECT_FALSE(crest.MysticPanel->activeSelf());
            EXPECT_NEAR(crest.MysticGroup->alpha(), 0.0f, 1e-3);
        }
    }
}

TEST_F(HunterCrestShowTest, TheCrestPulsesAfterFlyingIn) {
    HunterCrestAnimation& crest = Build(2, 0);
    engine::Time::SetTimeScale(0);
    const float start = engine::Time::unscaledTime();
    crest.DoAnimation();
    RunTo(start, 0.15);
    EXPECT_FALSE(crest.CrestImage->gameObject().activeSelf()) << "shown from 0.2 s";
    RunTo(start, 0.4);
    EXPECT_TRUE(crest.CrestImage->gameObject().activeSelf());
    EXPECT_GT(crest.CrestImage->transform().localPosition().y, crest.crestImagePosition.y + 1) << "still flying in";
    RunTo(start, 0.7);
    EXPECT_NEAR(crest.CrestImage->transform().localPosition().y, crest.crestImagePosition.y, 1e-3);
    EXPECT_NEAR(crest.CrestPanel->transform().localScale().x, HunterCrestAnimation::kPulseScale, 0.03);
    RunTo(start, 0.82);
    EXPECT_NEAR(crest.CrestPanel->transform().localScale().x, 1.0f, 0.03);
    EXPECT_EQ(crest.CrestBackground->sprite(), crest.LevelBackgroundSprites[1]);
}

TEST_F(HunterCrestShowTest, OnlyTheClockBackgroundsDropWaitsForGameTime) {
    HunterCrestAnimation& crest = Build(1, 0);
    engine::Transform& clock = crest.CountDownBackground->transform();
    const float laidOut = clock.localPosition().y;
    engine::Time::SetTimeScale(0);
    const float start = engine::Time::unscaledTime();
    crest.DoAnimation();
    RunTo(start, 2.5);
    EXPECT_FALSE(crest.IsPlaying());
    EXPECT_FLOAT_EQ(clock.localPosition().y, laidOut);
    engine::Time::SetTimeScale(1);
    Seconds(0.4);
    EXPECT_NEAR(clock.localPosition().y, laidOut - HunterCrestAnimation::kClockDrop, 1e-3);
    // A later upgrade keeps it there instead of lowering it again.
    crest.MoveCountDownBackground();
    Seconds(0.2);
    EXPECT_NEAR(clock.localPosition().y, laidOut - HunterCrestAnimation::kClockDrop, 1e-3);
}

TEST_F(HunterCrestShowTest, TheHunterThemeFollowsTheCrestLevelWithLevelsClamped) {
    struct Case {
        int hunter;
        bool themed;
        int firstSprite;  // of the six hunter images
        int buttonSprite;
    };
    const Case cases[] = {{0, false, 0, 0}, {1, true, 0, 0}, {2, true, 6, 1}, {3, true, 12, 2}, {9, true, 12, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Hunter Crest " << c.hunter);
        NewEngine();
        HunterCrestAnimation& crest = Build(c.hunter, 0);
        engine::GameObject& buttonPicture = *engine::GameObject::CreateWith<engine::RectTransform>("ExpeditionImage");
        engine::Image& picture = buttonPicture.AddComponent<engine::Image>();
        crest.ExpeditionButtonImages = {&picture};
        crest.OnCheckHunterUI();
        EXPECT_EQ(crest.HunterPanel->activeSelf(), c.themed);
        EXPECT_EQ(crest.HunterClockBackground->activeSelf(), c.themed);
        EXPECT_EQ(crest.NormalClockBackground->activeSelf(), !c.themed);
        ASSERT_EQ(crest.HunterImages.size(), 6u);
        if (!c.themed) continue;
        for (size_t i = 0; i < 6; ++i)
            EXPECT_EQ(crest.HunterImages[i]->sprite(), crest.HunterSprites[static_cast<size_t>(c.firstSprite) + i]);
        EXPECT_EQ(picture.sprite(), crest.HunterButtonSprites[static_cast<size_t>(c.buttonSprite)]);

        crest.SetUIReady();
        Frames(2);
        EXPECT_TRUE(crest.CrestPanel->activeSelf());
        EXPECT_NEAR(crest.CrestPanel->transform().localScale().x, HunterCrestAnimation::kShrinkScale, 1e-3);
        EXPECT_EQ(crest.CrestBackground->sprite(), crest.LevelBackgroundSprites[static_cast<size_t>(c.buttonSprite)]);
    }
}

TEST_F(HunterCrestShowTest, SetUIReadyWithoutTheCrestChangesNothing) {
    HunterCrestAnimation& crest = Build(0, 0);
    crest.SetUIReady();
    Frames(2);
    EXPECT_FALSE(crest.CrestPanel->activeSelf());
    EXPECT_FALSE(crest.CrestImage->gameObject().activeSelf());
}

}  // namespace
}  // namespace reef::test
