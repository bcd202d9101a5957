#pragma once
// The first-play tutorial of the game scene: a state machine whose step lives in the player
// record (tutorial_state), so a player who leaves resumes at the same step.
//
//   0 Idle -> 1 WaitingShoot (the shooting hint; the first net opens the item popup)
//   -> 2 PopUpItem (a bomb shown, nothing granted) -> 3 WaitingItem (drag the tutorial bait, then
//   the tutorial bomb) -> 4 TutorialBuyBomb (open the shop, buy a bomb) -> 5 WaitingBomb (drag it)
//   -> 6 TutorialGun (next cannon) -> 7 PopUpSet (the item set: +2 each with an advertisement,
//   +1 each without) -> 8 WaitPopUpCoin (the 30-s tutorial wave) -> 9 PopUpCoin (1,000 gold with
//   an advertisement, 500 without) -> 10 UpgradeShop (a free cannon power level in the shop)
//   -> 11 CompleteTutorial (the completion popup) -> 12 UpgradeExpedition (at level 7 or more, a
//   free expedition upgrade) -> 13 DoneTutorial.
//
// A paying popup stores its next step in the same moment it pays, before its 0.1-s shrink: a
// save taken in between (the app paused, say) resumes past the popup, never at it again. Every
// paying choice goes through the popup's RewardGuard, so a double press, or OK pressed while the
// advertisement plays, pays once.
//
// The popups' delays and animations run on unscaled time, so they play while the game is paused.
// The three once-per-scene flags (_startTutorial, _coinTutorial, _upgradeShop) start false with
// each new scene. Main-thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace reef {

class GameData;
class MainManager;
class ItemManager;
class RewardGuard;

enum class TutorialState : int {
    Idle = 0,
    WaitingShoot = 1,
    PopUpItem = 2,
    WaitingItem = 3,
    TutorialBuyBomb = 4,
    WaitingBomb = 5,
    TutorialGun = 6,
    PopUpSet = 7,
    WaitPopUpCoin = 8,
    PopUpCoin = 9,
    UpgradeShop = 10,
    CompleteTutorial = 11,
    UpgradeExpedition = 12,
    DoneTutorial = 13,
};

class TutorialManager : public engine::Component {
public:
    /// Items of each kind the set popup grants, with and without its advertisement.
    static constexpr int kSetWithAd = 2;
    static constexpr int kSetWithoutAd = 1;
    /// Gold the gold popup grants, with and without its advertisement.
    static constexpr int kGoldWithAd = 1000;
    static constexpr int kGoldWithoutAd = 500;
    /// The expedition step waits for this level.
    static constexpr int kExpeditionLevel = 7;
    /// Popup animation (unscaled seconds).
    static constexpr float kShakeScale = 0.8f;
    static constexpr float kShakeDuration = 0.6f;
    static constexpr float kShrinkScale = 0.1f;
    static constexpr float kShrinkDuration = 0.1f;
    /// The tutorial bomb icon hides this long after its drag (step 5).
    static constexpr float kBombHideDelay = 0.5f;

    // ---- scene fields -----------------------------------------------------------------------
    engine::Ref<engine::GameObject> panelBlock;
    engine::Ref<engine::GameObject> BombReward, SetReward, PanelReward;
    engine::Ref<engine::GameObject> ItemPanel;
    engine::Ref<engine::GameObject> CoinPanel;
    engine::Ref<engine::GameObject> GunPanel;
    engine::Ref<engine::GameObject> TutorialObject;
    engine::Ref<engine::GameObject> BombTutorial, BaitDescription, bombDescription;
    engine::Ref<engine::GameObject> tutorialShop, tutorialGun, expeditionTutorial, shootTutorial, completeTutorial;
    engine::Ref<engine::GameObject> blockShop, block, blockBait, blockBomb;
    engine::Ref<engine::GameObject> bombAnimation, baitAnimation;
    engine::Ref<engine::GameObject> baitTutorial, bombTutorial;
    engine::Ref<engine::Text> BombTextAmount, BaitTextAmount;
    engine::Ref<engine::Text> BombOKText, SetOkText, CoinOkText;
    /// The congratulation banner: English, Vietnamese.
    std::vector<const engine::Sprite*> congratulationSprites;
    engine::Ref<engine::Image> congratulationImage;
    engine::Ref<engine::Button> ButtonOKSet, ButtonOKCoin;

    // ---- state --------------------------------------------------------------------------------
    /// The first shot is awaited.
    bool isStartTutorial = false;
    TutorialState _tutorialState = TutorialState::Idle;
    int BombAmount = 0;
    float delayTime = 0;
    /// Seconds of the OK caption's fade.
    float textDuration = 2.0f;
    bool _startTutorial = false, _coinTutorial = false, _upgradeShop = false;

    TutorialManager();
    ~TutorialManager() override;

    void Awake() override;
    void OnDestroy() override;

    // ---- called by the scene controller ---------------------------------------------------
    void StartTutorial();
    void ContinueTutorial(int index);
    void OnFinishedTutorial();
    void ShowItemPanel();
    void OnReset(bool value);
    void TutorialBomb();
    void PlayComplete();
    void PlayUpgradeExpedition();
    void RestoreSetDialog();

    // ---- called by other components ---------------------------------------------------------
    void CloseGunPanel();
    void PopupItem();
    void OnPlayBaitSuccess();
    void OnPlayBombSuccess();
    void SetAnimation(int index, bool status);
    void SetBombTutorialAmount(int index);
    void PopupCoin();
    void FinishUpgradeShop();

    // ---- bound to the tutorial's buttons ----------------------------------------------------
    void OnBtnClaimItem();
    void OnBtnOpenShop();
    void OnGunNext();
    void OnClaimRewardSet();
    void OnClaimSetFail();
    void OnBtnClaimGold();
    void OnBtnOkGold();
    void FinishUpgradeExpedition();

    void SetState(int index) { _tutorialState = static_cast<TutorialState>(index); }
    bool GetIsStartTutorial() const { return isStartTutorial; }
    /// Reads the fish table's DelayOkButton, keeps it in delayTime and returns it.
    float DelayTime();

    /// The record's step (0 without a record).
    int StoredStep() const;
    /// The step's own steps, also used by the overlays.
    void StoreStep(TutorialState state);

    // ---- the step entries (ContinueTutorial's targets) ------------------------------------
    void PlayItemTutorial();
    void PlayTutorialShop();
    void PlayTutorialGun();
    void EndTutorialGun();
    void PopupSet();
    void WaitPopupCoin();
    void PlayUpgradeShop();

private:
    GameData* Record() const;
    MainManager* Main() const;
    void ShakeTutorial();
    void ShrinkTutorial(std::function<void()> then);
    /// The OK caption and button of a paying popup: hidden and locked, then shown after the
    /// table's delay; `stepped` switches the caption at one moment instead of fading it.
    void DelayOk(const engine::Ref<engine::Text>& caption, const engine::Ref<engine::Button>& button, bool stepped);
    void OnClaimSetSuccess();
    void GrantSet(int each, const char* reason);
    void AfterSet();
    void OnClaimCoinSuccess();
    void OnClaimCoinFailed();
    void GrantGold(int amount, const char* reason);
    void AfterGold();
    void Track(const char* what);

    std::unique_ptr<RewardGuard> m_setGuard, m_coinGuard;
};

}  // namespace reef
