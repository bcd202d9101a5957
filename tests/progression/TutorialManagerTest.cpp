// The first-play tutorial on a bare scene: resuming from every stored step shows that step's
// overlay, and the item-set and gold popups pay once, whatever is pressed, and move the stored
// step on with the payment.

#include "shell/MainManagerTestFixture.h"

#include "cannon/ItemManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progression/TutorialManager.h"
#include "progression/TutorialOverlays.h"
#include "shell/GoldLedger.h"

#include <map>
#include <string>
#include <vector>

namespace reef::test {
namespace {

// Builds a tutorial without the real scene. Every overlay starts hidden and is tracked by name, so
// a test can compare the complete set on screen and also notice one that should not be there.
class TutorialTest : public MainManagerTest {
protected:
    /// A tutorial whose every overlay is a plain object, named as its field.
    TutorialManager& AddTutorial() {
        engine::GameObject::Create("Items")->AddComponent<ItemManager>();
        TutorialManager& t = engine::GameObject::Create("Tutorial")->AddComponent<TutorialManager>();
        // The keys are the field names, and case matters: BombTutorial and bombTutorial are two
        // different overlays. A new overlay field in TutorialManager needs an entry here, or it
        // stays unset and ShownOverlays cannot report it.
        const std::map<std::string, engine::Ref<engine::GameObject>*> fields = {
            {"panelBlock", &t.panelBlock},     {"BombReward", &t.BombReward},
            {"SetReward", &t.SetReward},       {"PanelReward", &t.PanelReward},
            {"CoinPanel", &t.CoinPanel},       {"GunPanel", &t.GunPanel},
            {"TutorialObject", &t.TutorialObject}, {"BombTutorial", &t.BombTutorial},
            {"BaitDescription", &t.BaitDescription}, {"bombDescription", &t.bombDescription},
            {"tutorialShop", &t.tutorialShop}, {"tutorialGun", &t.tutorialGun},
            {"expeditionTutorial", &t.expeditionTutorial}, {"shootTutorial", &t.shootTutorial},
            {"completeTutorial", &t.completeTutorial}, {"block", &t.block},
            {"blockBait", &t.blockBait},       {"blockBomb", &t.blockBomb},
            {"bombAnimation", &t.bombAnimation}, {"baitAnimation", &t.baitAnimation},
            {"baitTutorial", &t.baitTutorial}, {"bombTutorial", &t.bombTutorial},
        };
        for (const auto& [name, field] : fields) {
            engine::GameObject& go = UiObject(name);
            // Hidden first, so an overlay found active later was opened by the tutorial itself.
            go.SetActive(false);
            *field = &go;
            m_overlays[name] = &go;
        }
        for (engine::Ref<engine::Text>* text : {&t.SetOkText, &t.CoinOkText, &t.BombTextAmount, &t.BaitTextAmount})
            *text = &Label("Text");
        t.ButtonOKSet = &UiObject("OkSet").AddComponent<engine::Button>();
        t.ButtonOKCoin = &UiObject("OkCoin").AddComponent<engine::Button>();
        return t;
    }

    /// The overlays on screen, by field name.
    std::vector<std::string> ShownOverlays() const {
        // Names come out in the map's order, with capitals before small letters, and expected
        // lists must be written the same way: "BaitDescription" stands before "baitAnimation". The
        // null check skips overlays whose object has been destroyed.
        std::vector<std::string> shown;
        for (const auto& [name, go] : m_overlays)
            if (go.Get() && go->activeSelf()) shown.push_back(name);
        return shown;
    }

    /// A player of `level` whose record stops at `step`, with the tutorial switched on.
    MainManager& ResumeAt(int step, int level = 1) {
        // The record, the switches and the overlays must all be in place before StartController,
        // which resumes the tutorial from them. The OK delay is turned off so that a press right
        // after the start takes effect.
        StoreReturningPlayer(2, level, 0, 100, step);
        // The expedition's reveal has played: level 7 opens nothing else.
        engine::PlayerPrefs::SetInt("IsPlayedExpeditionAnim", 1);
        config->configFish.IsTutorialEnabled = 1;
        config->configFish.DelayOkButtonEnabled = 0;
        GoldLedger::Run().Clear();
        tutorial = &AddTutorial();
        return StartController();
    }

    TutorialManager* tutorial = nullptr;
    // Tests that play several scenes clear this after destroying the scene's objects, so that it
    // holds just the overlays of the current tutorial.
    std::map<std::string, engine::Ref<engine::GameObject>> m_overlays;
};

TEST_F(TutorialTest, ResumingFromEachStoredStepShowsThatStep) {
    struct Case {
        int step, level;
        std::vector<std::string> shown;
        bool paused;
    };
    // The paused steps 2, 7 and 9 are the ones that show PanelReward; the hints of the other steps
    // leave the game running. Step 13 shows nothing even though isDoneTutorial is still false.
    const Case cases[] = {
        {0, 1, {"GunPanel"}, false},
        {1, 1, {"GunPanel"}, false},
        {2, 1, {"BombReward", "PanelReward"}, true},
        {3, 1, {"BaitDescription", "baitAnimation", "baitTutorial", "blockBomb", "bombTutorial", "panelBlock"}, false},
        {4, 1, {"panelBlock", "tutorialShop"}, false},
        {5, 1, {"BombTutorial", "bombAnimation", "bombDescription", "bombTutorial", "panelBlock"}, false},
        {6, 1, {"panelBlock", "tutorialGun"}, false},
        {7, 1, {"PanelReward", "SetReward"}, true},
        {8, 1, {"block", "shootTutorial"}, false},
        {9, 1, {"CoinPanel", "PanelReward"}, true},
        {10, 1, {"panelBlock", "tutorialShop"}, false},
        {11, 1, {"completeTutorial"}, false},
        // The expedition step waits for level 7.
        {12, 6, {}, false},
        {12, 7, {"expeditionTutorial", "panelBlock"}, false},
        {13, 1, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " at level " << c.level);
        MainManager& m = ResumeAt(c.step, c.level);
        EXPECT_EQ(ShownOverlays(), c.shown);
        EXPECT_EQ(m.isPausedGame, c.paused);
        // The first two steps both start at the shot; every other step stays where it was.
        EXPECT_EQ(data.tutorial_state, c.step == 0 ? 1 : c.step);
        EXPECT_FALSE(data.isDoneTutorial);
        // The root list is copied first, because destroying objects while walking the scene's own
        // list could change it underfoot. The frame after it completes the removal before the next
        // case builds its scene.
        for (engine::GameObject* root : std::vector<engine::GameObject*>(m_engine.activeScene().rootObjects()))
            engine::GameObject::Destroy(root);
        Frame();
        m_overlays.clear();
        data = GameData();
    }
}

TEST_F(TutorialTest, ASwitchedOffTutorialIsFinishedAtTheSceneStart) {
    // ResumeAt is not used here because it switches the tutorial on. Step 4 would normally show
    // the shop hint, so the empty list proves that the switch wins over the stored step.
    StoreReturningPlayer(2, 1, 0, 100, 4);
    config->configFish.IsTutorialEnabled = 0;
    tutorial = &AddTutorial();
    StartController();
    EXPECT_TRUE(data.isDoneTutorial);
    EXPECT_EQ(ShownOverlays(), std::vector<std::string>{});
}

TEST_F(TutorialTest, TheFirstShotOpensTheItemPopupOnceAndItsOkGrantsNothing) {
    MainManager& m = ResumeAt(1);
    tutorial->CloseGunPanel();
    // The first call moves step 1 to 2 and pauses the game. The second must change nothing, or a
    // further net would advance the tutorial again.
    tutorial->PopupItem();
    tutorial->PopupItem();  // a second net in the same scene
    EXPECT_EQ(data.tutorial_state, 2);
    EXPECT_TRUE(m.isPausedGame);
    const int bombs = data.current_bomb;
    // Two presses move the step once, from 2 to 3. The step is stored at the press, while the
    // pause lasts until the popup has closed, which is why the half second runs before the pause
    // is checked.
    tutorial->OnBtnClaimItem();
    tutorial->OnBtnClaimItem();
    EXPECT_EQ(data.tutorial_state, 3) << "stored with the press";
    Run(0.5);
    EXPECT_EQ(data.current_bomb, bombs);
    EXPECT_FALSE(m.isPausedGame);
    // Step 3 teaches bait and bomb together. Once both have been played the state is 4 and the
    // shop hint opens.
    tutorial->OnPlayBaitSuccess();
    tutorial->OnPlayBombSuccess();
    EXPECT_EQ(data.tutorial_state, 4);
    EXPECT_TRUE(Shown(tutorial->tutorialShop));
}

// One popup run: `step` picks the popup, 7 for the item set and 9 for gold. `itemsEach` is the
// expected gain of bombs, baits and shock guns alike. When it and `gold` are both 0, the popup is
// expected to stay open unpaid.
struct PopupCase {
    const char* name;
    int step;
    /// Presses, in order: 'o' OK, 'a' the advertisement.
    const char* presses;
    Ambrix::AdResult ad;
    int itemsEach, gold;
};

class TutorialPopupTest : public TutorialTest, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(TutorialPopupTest, PaysOnceAndStoresTheNextStepWithThePayment) {
    const PopupCase& c = GetParam();
    MainManager& m = ResumeAt(c.step);
    // Decides how an advertisement started by an 'a' press ends.
    ads->next = c.ad;
    const int before[3] = {data.current_bomb, data.current_bait, data.current_shockgun};
    const int gold = data.current_gold;
    for (const char* p = c.presses; *p; ++p) {
        const bool set = c.step == 7;
        // Despite its name, OnClaimSetFail is the plain OK of the item popup: it grants the single
        // set. OnClaimRewardSet and OnBtnClaimGold go through the advertisement.
        if (*p == 'o') set ? tutorial->OnClaimSetFail() : tutorial->OnBtnOkGold();
        else set ? tutorial->OnClaimRewardSet() : tutorial->OnBtnClaimGold();
    }
    Frame();
    const bool paid = c.itemsEach > 0 || c.gold > 0;
    // Before the popup has shrunk away, the record is already past it.
    EXPECT_EQ(data.tutorial_state, paid ? c.step + 1 : c.step);
    // Gives the popup time to shrink away. The amounts are read after that, so a second grant made
    // at the end of the animation would be caught as well.
    Run(1);
    EXPECT_EQ(data.current_bomb, before[0] + c.itemsEach);
    EXPECT_EQ(data.current_bait, before[1] + c.itemsEach);
    EXPECT_EQ(data.current_shockgun, before[2] + c.itemsEach);
    EXPECT_EQ(data.current_gold, gold + c.gold);
    EXPECT_EQ(GoldLedger::Run().Credited(GoldAccount::kTutorial), c.gold);
    // An unpaid popup has to stay open with the game paused, so that the player can still press
    // OK.
    EXPECT_EQ(Shown(tutorial->PanelReward), !paid);
    EXPECT_EQ(m.isPausedGame, !paid);
}

// OK pays one of each item or 500 gold, and a completed advertisement pays double: two of each or
// 1000. Whatever is pressed after a payment adds nothing. A cancelled or unloaded advertisement
// pays nothing but does not use the popup up: in SetAdSkippedThenOk the later OK still grants one
// of each.
INSTANTIATE_TEST_SUITE_P(
    Popups, TutorialPopupTest,
    ::testing::Values(PopupCase{"SetOkTwice", 7, "oo", Ambrix::AdResult::Completed, 1, 0},
                      PopupCase{"SetAdThenOk", 7, "ao", Ambrix::AdResult::Completed, 2, 0},
                      PopupCase{"SetAdTwice", 7, "aa", Ambrix::AdResult::Completed, 2, 0},
                      PopupCase{"SetAdSkipped", 7, "a", Ambrix::AdResult::Canceled, 0, 0},
                      PopupCase{"SetAdSkippedThenOk", 7, "ao", Ambrix::AdResult::Canceled, 1, 0},
                      PopupCase{"GoldOkTwice", 9, "oo", Ambrix::AdResult::Completed, 0, 500},
                      PopupCase{"GoldAdThenOk", 9, "ao", Ambrix::AdResult::Completed, 0, 1000},
                      PopupCase{"GoldAdFailed", 9, "a", Ambrix::AdResult::NotLoaded, 0, 0}),
    [](const ::testing::TestParamInfo<PopupCase>& info) { return std::string(info.param.name); });

TEST_F(TutorialTest, ASavedRecordBetweenTheGrantAndTheShrinkResumesPastThePopup) {
    ResumeAt(7);
    // No frame runs between the grant and the pause, so the step must already be 8 in the record.
    // If it moved on when the animation ended, 7 would be saved and the next start would offer the
    // set again.
    tutorial->OnClaimSetFail();
    // The app is put away before the popup has shrunk: what it saves is what the next start reads.
    main->OnApplicationPause(true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TutorialState"), 8);
}

TEST_F(TutorialTest, TheOkButtonWaitsForTheTableDelayThenItsCaptionFadesIn) {
    StoreReturningPlayer(2, 1, 0, 100, 9);
    config->configFish.IsTutorialEnabled = 1;
    // Set up by hand because ResumeAt turns the delay off. The delay of 1.5 seconds must be in the
    // configuration before the popup opens at the start.
    config->configFish.DelayOkButtonEnabled = 1;
    config->configFish.DelayOkButton = 1.5f;
    tutorial = &AddTutorial();
    StartController();
    EXPECT_FALSE(tutorial->ButtonOKCoin->interactable());
    EXPECT_FLOAT_EQ(tutorial->CoinOkText->color().a, 0);
    tutorial->OnBtnOkGold();
    EXPECT_EQ(data.tutorial_state, 9) << "a locked OK pays nothing";
    // This lands one second into the fade, after the 1.5 second delay. The wide bounds accept a
    // part-way caption without fixing the exact curve. The button stays locked during the fade,
    // not just during the delay.
    Run(1.5 + 1.0);
    EXPECT_GT(tutorial->CoinOkText->color().a, 0.2f);
    EXPECT_LT(tutorial->CoinOkText->color().a, 0.8f);
    EXPECT_FALSE(tutorial->ButtonOKCoin->interactable());
    // Now 3.7 seconds in total, 2.2 of them after the delay: the fade is over, and the button
    // unlocks with the caption at full strength.
    Run(1.2);
    EXPECT_TRUE(tutorial->ButtonOKCoin->interactable());
    EXPECT_FLOAT_EQ(tutorial->CoinOkText->color().a, 1);
}

TEST_F(TutorialTest, TheCompletionPopupStoresTheExpeditionStepOnlyFromItsOwnStep) {
    // Step 11 is the popup's own step and moves to 12. Step 13 is already beyond it, and storing
    // 12 there would send the player back to the expedition step.
    for (int step : {11, 13}) {
        SCOPED_TRACE(step);
        ResumeAt(step);
        engine::GameObject& popup = UiObject("Mermaid");
        // Kept inactive until the component is attached, so that the popup opens at the
        // SetActive(true) below, which must pause the game at once.
        popup.SetActive(false);
        Mermaid& mermaid = popup.AddComponent<Mermaid>();
        popup.SetActive(true);
        EXPECT_TRUE(main->isPausedGame);
        mermaid.OnLick();  // too early: it has not popped in yet
        // After 1.5 seconds the popup has come in and accepts a press. The two seconds after the
        // press cover its closing, which hides it and lets the game go on.
        Run(1.5);
        mermaid.OnLick();
        Run(2);
        EXPECT_FALSE(popup.activeSelf());
        EXPECT_FALSE(main->isPausedGame);
        EXPECT_EQ(data.tutorial_state, step == 11 ? 12 : 13);
        for (engine::GameObject* root : std::vector<engine::GameObject*>(m_engine.activeScene().rootObjects()))
            engine::GameObject::Destroy(root);
        Frame();
        m_overlays.clear();
        data = GameData();
    }
}

}  // namespace
}  // namespace reef::test
