#pragma once
// The one controller of the game scene. It starts the scene (first-play grant, heads-up display,
// tutorial start), keeps the gold and shell counters in step with the player record, shows the
// floating "won" texts, opens and closes the scene's panels with the pause that goes with them
// and the interstitial that may follow a close, starts and queues the bonus screens, switches
// sound and language, and saves the player record when the app is paused or the player leaves.
//
// To pause is to set the engine's time scale to 0 and isPausedGame; to resume is time scale 1
// and isPausedGame cleared. Panel animations run on unscaled time, so they play while paused.
//
// Waking awaits the start-up sequence (ServiceManager::Initialize); the controller enters the
// ServiceManager only when that has completed. Start runs as soon as both the engine's Start and
// the registration have happened, whichever comes last. Interstitials go through the registered
// ad policy (AdmobManager); without one, a close goes on as after a failed advertisement.
//
// Collaborators from other subsystems (the ad policy, the task list, the tutorial, the sound
// component, ...) are reached through the ServiceManager by type and called through the hooks in
// Links(), which their own sources fill in; a collaborator that is not registered, or whose hook
// is empty, is skipped. Scene fields (panels, texts, pictures, templates, buttons) are set by the
// scene builder and never assigned by code. Main-thread only.

#include "data/DateTime.h"
#include "data/Saturating.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "shell/LanguageCallback.h"
#include "shell/WonTextFloater.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioSource;
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace Ambrix {
class IFirebaseAnalytics;
}

namespace reef {

class AdmobManager;
class CoinRegenController;
class FishPool;
class GameData;
class GunController;
class HunterCrestAnimation;
class ItemManager;
class MobileNotificationManager;
class SoundManager;
class TaskManager;
class TutorialManager;

class MainManager : public engine::Component {
public:
    /// The ad policy's own interstitial flow (the default of Links().showInterstitial).
    static engine::Task<void> ShowThroughAdPolicy(AdmobManager& ads, const std::string& sceneName,
                                                  std::function<void()> callbackAdsClosed,
                                                  std::function<void()> callbackError);

    /// Calls into components of other subsystems. Each hook is called only while its
    /// component's type is registered, with the registered object; an empty hook is skipped.
    /// The component's own source fills its hooks in once, e.g.
    /// `MainManager::Links().playSound = [](SoundManager& s, const std::string& n) { s.PlaySound(n); };`
    struct ComponentLinks {
        /// The start-up sequence awaited at wake; empty runs ServiceManager::Initialize().
        std::function<engine::Task<void>()> startup;
        /// How an interstitial is asked of the ad policy: AdmobManager::ShowInterstitial(sceneName,
        /// callbackAdsClosed, callbackError) unless replaced. Every interstitial of the game scene
        /// goes through it; empty, a request goes on as after a failed advertisement.
        std::function<engine::Task<void>(AdmobManager&, const std::string&, std::function<void()>, std::function<void()>)>
            showInterstitial = ShowThroughAdPolicy;
        /// SoundManager::DisableSound(isDisable).
        std::function<void(SoundManager&, bool)> disableSound;
        /// SoundManager::PlaySound(name).
        std::function<void(SoundManager&, const std::string&)> playSound;
        /// FishPool: clear isPause.
        std::function<void(FishPool&)> resumeFishPool;
    };
    /// The process-wide hooks.
    static ComponentLinks& Links();
    /// Fills the hooks by which the fish (fish/FishLinks.h) and the cannon (CannonLinks) reach
    /// the registered controller: gold of catches, level and power bars, the wave-change
    /// background, the catch tally of PlayReport, and the power-bar reset of the laser. Done at
    /// every wake; the scene builder calls it again after building the fish layer, whose own
    /// linking would otherwise leave the catches' gold unnamed in the ledger. Idempotent.
    static void FillLinks();

    /// Repeat period of the gun and fish tallies, seconds of game time.
    static constexpr float kTrackPeriod = 60.0f;
    /// Open and close animations of the HUD panels.
    static constexpr float kOpenDuration = 0.2f;
    static constexpr float kCloseDuration = 0.1f;
    static constexpr float kClosedScale = 0.1f;
    /// Floating "won" texts: rise and fade time (unscaled) and rise in world units.
    static constexpr float kFloatDuration = WonTextFloater::kDuration;
    static constexpr float kFloatRise = WonTextFloater::kRise;
    /// Shells granted on the first play.
    static constexpr int kFirstPlayShells = 100;
    /// The menu scene the home control leads to.
    static constexpr const char* kMenuScene = "Scenes/MenuGame";
    /// Level progress: a catch worth G at level L fills G / (L * L * kLevelFillDivisor) *
    /// kLevelFillFactor of the bar (so G / L^2 of it).
    static constexpr float kLevelFillDivisor = 10.0f;
    static constexpr float kLevelFillFactor = 10.0f;
    /// The level at which the expedition button is revealed.
    static constexpr int kExpeditionLevel = 7;
    /// Wave-change wipe: where the sweep travels (world) and how much longer than the wipe it takes.
    static constexpr engine::Vector3 kWaveSweepEnd{-13, 1, 0};
    static constexpr float kWaveSweepExtra = 0.3f;
    /// Backgrounds the wave changes cycle through.
    static constexpr int kBackgroundCount = 4;
    /// Coin-regeneration pop: the rise (world units) and its time, the fade in and out.
    static constexpr float kRegenRise = 1.5f;
    static constexpr float kRegenRiseDuration = 2.0f;
    static constexpr float kRegenFadeIn = 0.1f;
    static constexpr float kRegenFadeOut = 0.5f;
    /// The expedition reveal (unscaled seconds, world units).
    static constexpr float kRevealShadowWait = 1.0f;
    static constexpr float kRevealDialogWait = 0.5f;
    static constexpr float kRevealButtonDrop = 5.0f;
    static constexpr float kRevealRise = 2.0f;
    static constexpr float kRevealRiseDuration = 0.5f;
    static constexpr float kRevealPulseScale = 1.5f;
    static constexpr float kRevealPulseDuration = 0.2f;
    static constexpr float kRevealButtonDuration = 0.5f;
    static constexpr float kRevealFlyDuration = 0.5f;
    /// The level-up flash on the level badge: how long it shows and how far it turns.
    static constexpr float kLevelUpFlashDuration = 0.8f;
    static constexpr float kLevelUpFlashTurn = 90.0f;

    // ---- scene fields -------------------------------------------------------------------------
    engine::Ref<engine::GameObject> tutorialShop;
    std::vector<const engine::Sprite*> BulletSprites, WebSprites, CoinImage, ClickSprites, GoldenTimeSprites,
        MainSprites;
    /// 4 wave backgrounds.
    std::vector<const engine::Sprite*> BackgroundSprites;
    engine::Ref<engine::Image> MainBackground, LayerBackground;
    /// Where caught fish fly to.
    engine::Ref<engine::GameObject> GoldPosition;
    engine::Ref<engine::Image> BlueLayer, BlueLayerHunter, EnergyBar;
    engine::Ref<engine::Text> LevelText, HunterLevelText;
    engine::Ref<engine::GameObject> WaveParticle;
    /// Template path and parent of the no-video dialog.
    std::string NoVideoDialog;
    engine::Ref<engine::GameObject> DialogPanel;
    engine::Ref<engine::Text> GoldText, ShopGoldText, CashText, ShopCashText;
    /// 2 sprites: English, Vietnamese.
    std::vector<const engine::Sprite*> LanguageSprite;
    /// The panels DisableUI closes.
    std::vector<engine::Ref<engine::GameObject>> GameUIs;
    /// 4 sprites: on, on pressed, off, off pressed.
    std::vector<const engine::Sprite*> SoundSprites;
    engine::Ref<engine::Text> WinGoldText, WinBombText, WinShellText;
    engine::Ref<engine::GameObject> ShopUI, MissionUI, VipUI, MenuUI;
    /// Template paths of the bonus screens, the wave reward and the rating prompt.
    std::string BonusSharkUI, BonusMermaidUI, BonusMarlinUI, WaveUI, RatingAppTemplate;
    engine::Ref<engine::GameObject> BonusPanel, RatingPanel, CountDownPanel;
    engine::Ref<engine::GameObject> CoinRegenObject, CountDownPosition;
    engine::Ref<engine::CanvasGroup> CoinRegenPanel;
    engine::Ref<engine::Text> CoinRegenText;
    /// The dimming layer behind panels.
    engine::Ref<engine::Image> Shadow;
    /// The language button's picture.
    engine::Ref<engine::Image> LanguageImage;
    engine::Ref<engine::AudioSource> Main_music;
    engine::Ref<engine::Text> VersionName;
    engine::Ref<engine::Button> SoundButton;
    std::vector<engine::Ref<engine::Button>> AllButtons, ChangeGunButtons;
    /// The tutorial continues after the shop closes (set only in the scene).
    bool isTutorialAfterShop = false;
    engine::Ref<engine::GameObject> ExpeditionButton, ExpeditionImage, BinoscularUI, ExpeditionAnimationUI,
        ExpeditionPanel, ExpeditionShadow, ExpeditionBubble, ExpeditionText, GratzExpedition;
    std::string ExpeditionTemplate;
    std::vector<const engine::Sprite*> GratzExpeditionSprite;
    /// A flash shown over the level badge when the level rises (optional).
    engine::Ref<engine::Image> LevelUpEffect;
    /// Further pictures that mirror the sound and language switches (the pause menu's icons):
    /// they take the same sprite as the sound button and the language image.
    std::vector<engine::Ref<engine::Image>> SoundMirrors, LanguageMirrors;

    // ---- state --------------------------------------------------------------------------------
    /// Gold and shells as shown; other components read them for affordability.
    int TotalGold = 0;
    int TotalCash = 0;
    bool isPausedGame = false;
    /// A bonus screen is up; the return-to-game control does nothing while set.
    bool isOnStore = false;
    /// A golden time runs.
    bool isPlayMarlin = false;
    bool isLaserOn = false;
    /// Panel closes counted for interstitials; saved by the player record.
    int interstitial_count = 0;
    engine::Ref<engine::GameObject> gameBonusObject, ratingObject, marlinBonusObject;
    /// When the player last left or paused.
    DateTime outGameTime;
    /// The level number as shown.
    int level = 0;
    /// Copy of the record's count of game-scene starts.
    int game_played_count = 0;
    int bonusMermaidCount = 0;
    int bonusSharkCount = 0;
    bool isTutorialWithin = false;
    bool isStartMermaidBonus = false;
    bool isStartSharkBonus = false;
    /// The shop was opened from the wave reward (booster shop).
    bool isBonusShop = false;
    /// The start-of-scene bonus check has run.
    bool isCheckHunter = false;
    int bg_count = 0;
    engine::Vector3 RegenPosition;
    /// Language-change listeners, in registration order.
    std::vector<LanguageCallback> list_callback;

    // ---- lifecycle ----------------------------------------------------------------------------
    /// Fills in the record's and the labels' hooks, then awaits the start-up sequence and registers.
    void Awake() override;
    /// Runs the scene start once registered (see the top of this file).
    void Start() override;
    /// On pause (not on resume): logs "ON_PAUSE_MAIN", stamps the time and saves the record.
    void OnApplicationPause(bool paused) override;
    /// Writes the record and commits it when a value changed (the save points and the autosave);
    /// nothing before the controller has taken the record over.
    void SaveRecord();
    /// Reports the quit and leaves the registry.
    void OnDestroy() override;

    /// True once the controller has entered the registry.
    bool IsRegistered() const { return m_registered; }
    /// True once the scene start has run (Init may still wait for the start interstitial).
    bool IsStarted() const { return m_started; }
    /// True once Init has run.
    bool IsInitialised() const { return m_initialised; }

    // ---- currency display ---------------------------------------------------------------------
    /// Adds `amount` gold to the record (a negative amount counts as spent gold for the tasks)
    /// and shows the new total; 0 only refreshes the display. Every change of the player's gold
    /// passes here and is posted to GoldLedger::Run() under an account of GoldAccount: this
    /// overload names it from the call's circumstances (a shot of the cannon in this frame, a
    /// purchase while the shop is open, else "other").
    void UpdateGoldText(int amount);
    /// The same, posted under `account` (one of GoldAccount's names).
    void UpdateGoldText(int amount, std::string_view account);
    /// The same for shells (task 18).
    void UpdateCashText(int amount);
    /// TotalGold = the record's gold, refreshed on screen (after a component changed the record);
    /// the difference is posted to the ledger as GoldAccount::kRecord.
    void SetGoldTotal();
    /// TotalCash = the record's shells, refreshed on screen.
    void SetShellTotal();
    int GetCurrentGold() const { return TotalGold; }
    int GetCurrentCash() const { return TotalCash; }
    /// World position of GoldPosition (where caught fish fly).
    engine::Vector3 GetGoldFlyPosition() const;
    /// Floats "<sprite index=0>X{value}" up from WinGoldText, WinShellText or WinBombText.
    void OnMoveText(int goldValue);
    void OnMoveTextShell(int shellValue);
    void OnMoveTextBomb(int bombValue);

    // ---- pause and buttons --------------------------------------------------------------------
    /// Time scale 0, isPausedGame set.
    void PauseGame();
    /// Time scale 1, isPausedGame cleared.
    void ResumeGame();
    /// Every button of AllButtons is interactable exactly when `isDisable` is false.
    void DisableAllButton(bool isDisable);
    /// The same for ChangeGunButtons.
    void DisableChangeGunButton(bool isDisable);

    // ---- panels -------------------------------------------------------------------------------
    void OnBtnShopUI();
    void OnBtnVipUI();
    void OnBtnMissionUI();
    void OnBtnMenuUI();
    /// Closes the shop, possibly behind an interstitial; counts the occasion.
    engine::Task<void> OnCloseShopUI();
    /// Closes the shop and resumes (the continuation of OnCloseShopUI).
    void DisableShopUI();
    engine::Task<void> OnCloseMissionUI();
    void DisableMissionUI();
    engine::Task<void> OnCloseMenuUI();
    void DisableMenuUI();
    /// Closes the VIP panel; never an interstitial.
    void OnCloseVipUI();
    /// Shows the rating prompt unless the player has rated.
    void OnRatingAppUI();
    /// Removes the rating prompt, then shows the wave reward.
    void OnCloseRatingApp();
    /// Shows the wave reward (paused).
    void OnWaveUI();
    /// The return-to-game control of the paused panels.
    engine::Task<void> OnReturnGame();
    /// Closes every open panel of GameUIs and resumes at once.
    void DisableUI();
    /// Shows the no-video dialog when the dialog table allows it.
    void ShowNoVideoDialog(bool flag);
    void SetBonusShop(bool value) { isBonusShop = value; }
    bool GetBonusShop() const { return isBonusShop; }

    // ---- bonus screens ------------------------------------------------------------------------
    void UpdateMermaidCount(int count) { bonusMermaidCount = SaturatingAdd(bonusMermaidCount, count); }
    void UpdateSharkCount(int count) { bonusSharkCount = SaturatingAdd(bonusSharkCount, count); }
    /// Opens the treasure pick unless a pick or wheel is on screen (sets isOnStore either way).
    void OnBonusMermaidUI();
    /// Opens the lucky wheel unless a pick or wheel is on screen.
    void OnBonusSharkUI();
    /// Opens the golden time (not paused).
    void OnBonusMarlinUI();
    /// Ends the treasure pick on screen and serves the next queued screen, or resumes. Nothing
    /// when no treasure pick is on screen, so a second close cannot take the next screen down.
    void OnCloseBonusMermaidUI();
    /// The close of a treasure pick screen itself: ignored unless `screen` is the screen on
    /// display now (a late close of a screen already replaced does nothing).
    void OnCloseBonusMermaidUI(const engine::GameObject* screen);
    /// Ends the lucky wheel on screen and serves the next queued screen, or resumes; nothing
    /// when no wheel is on screen.
    void OnCloseBonusSharkUI();
    /// The close of a wheel screen itself: ignored unless `screen` is the one on display now.
    void OnCloseBonusSharkUI(const engine::GameObject* screen);
    /// Ends the golden time; isOnStore stays set.
    void OnCloseBonusMarlinUI();
    /// The golden-time object's own end: ignored unless `screen` is the current golden time.
    void OnCloseBonusMarlinUI(const engine::GameObject* screen);
    bool GetIsPlayMarlin() const { return isPlayMarlin; }
    /// World position of CountDownPosition.
    engine::Vector3 GetCountDownPosition() const;

    // ---- sound and language -------------------------------------------------------------------
    /// Flips IS_SOUND and shows it.
    void OnBtnSound();
    /// Shows IS_SOUND on the sound button, the sound component and the music.
    void SetSoundButton();
    /// English <-> Vietnamese, then CheckLanguage.
    void OnBtnChangeLanguage();
    /// Shows the language on its button and calls every listener in registration order.
    void CheckLanguage();
    /// Appends a listener.
    void SetChangeLanguageCallback(LanguageCallback callback);
    /// Removes the first registration equal to `callback`.
    void RemoveCallback(const LanguageCallback& callback);

    // ---- counters -----------------------------------------------------------------------------
    int GetCount() const { return interstitial_count; }
    /// game_played_count += 1, stored in the record.
    void IncreaseGamePlayedCount();
    void SeetBoolTutorialWithin(bool flag) { isTutorialWithin = flag; }
    bool GetBoolTutorialWithin() const { return isTutorialWithin; }

    // ---- level progress, power bar, wave backgrounds --------------------------------------------
    /// A catch paid `goldReward`: fills the level bar by goldReward / level^2 (clamped to full);
    /// a full bar raises the level by one, empties the bar and, on reaching kExpeditionLevel
    /// before the reveal has played, announces the expedition.
    void OnCheckLevelStage(int goldReward);
    int GetCurrentLevel() const { return level; }
    /// The fish pool takes the spawn tables of the record's level.
    void UpdateNewConfigLevel();
    /// BlueLayer (and BlueLayerHunter) show `amount` (clamped 0..1).
    void AdjustBlueLayer(float amount);
    /// The level bar's fill as shown (0..1).
    float GetLevelProgress() const;
    /// One catch into the power bar: the stored "PowerBar" grows by the weapon table's
    /// laser_percentage_per_unit, EnergyBar shows one unit more than stored, and when it shows
    /// full the laser gun is armed (once, until ResetBarPower).
    void OnCheckBarPower();
    /// Arms the laser gun when EnergyBar shows full, isLaserOn is clear and the cannon can arm
    /// (not while its laser fires or returns); the cannon calls it again when it is idle.
    void CheckLaserArming();
    /// The laser fired: the stored bar and EnergyBar empty, isLaserOn clears.
    void ResetBarPower();
    /// EnergyBar shows `amount` (clamped 0..1).
    void AdjustPowerBar(float amount);
    /// The power bar as stored under "PowerBar" in the preferences store.
    float GetPowerBar() const;
    /// A wave change began: the next background wipes in over STAGE_CHANGE_DURATION of game
    /// time behind the sweep of WaveParticle.
    void OnChangeStage();
    /// bg_count steps on (1, 2, 3, 0, ...); the background sprite it names (null without one).
    const engine::Sprite* GetNextBackground();
    /// Coin regeneration paid one coin: the "+1" pops up from RegenPosition and one gold is credited.
    void OnCheckCoinRegen();

    // ---- start-of-scene check and the expedition reveal ---------------------------------------
    /// Sets isCheckHunter, then the first that applies: the expedition reveal (not played yet,
    /// expedition enabled, level above 6), the crest sequence (Hunter Crest level above 0,
    /// expedition enabled), or the plain start of the stage (fish pool, offline coins, clock).
    void CheckBonus();
    /// The level-7 announcement: pauses and shows ExpeditionAnimationUI with the binoculars.
    void ShowExpeditionUI();
    /// The expedition button, and the announcement's open choice: opens the expedition screen.
    void OnBtnExpedition();
    /// Creates the expedition screen from ExpeditionTemplate under ExpeditionPanel and opens it
    /// (its ExpeditionManager's ShowUI).
    void OnOpenExpeditionUI();
    /// The announcement's OK choice: plays the reveal.
    void OnBtnOKExpedition();
    /// The reveal: the binoculars rise, pulse and fly into the expedition button as it drops
    /// into place (unscaled time); marks the reveal played.
    void DoAnimationExpeditionButton(bool isDialog);
    /// The end of the reveal: the crest sequence, or back to play.
    void OnDoneExpeditionAnimation();
    /// After a relic upgrade: coin regeneration re-reads its relic, the crest takes its place.
    void CheckExpeditionUI();
    /// The stage begins: coin regeneration pays for the time away and the stage clock starts.
    void StartStage();

    // ---- scene exit ---------------------------------------------------------------------------
    /// Stamps the time, saves the record and loads the menu scene.
    void OnLoadMenuScene();

private:
    engine::Task<void> WakeAsync();
    void RunStart();
    /// The scene start's continuation (directly, or after the start interstitial).
    void Init();
    void CallTrackGunAndFish();
    /// The analytics events, or null when none are provided (then nothing is reported).
    Ambrix::IFirebaseAnalytics* Analytics() const;
    /// True when the player has the no-ads or the VIP flag.
    bool AdExcluded() const;
    /// Asks the ad policy for an interstitial; without one, the flow goes on as on an ad error.
    engine::Task<void> RequestInterstitial(const std::string& placement, void (MainManager::*continuation)());
    /// The operation as a callback that does nothing once this controller is gone.
    std::function<void()> Guarded(void (MainManager::*operation)());
    void OpenPanel(const engine::Ref<engine::GameObject>& panel, float scale);
    void ClosePanel(const engine::Ref<engine::GameObject>& panel);
    void FloatText(const engine::Ref<engine::Text>& text, int value);
    /// Builds the template under `parent`; null (logged) when no such template is registered.
    engine::GameObject* Create(const std::string& templatePath, const engine::Ref<engine::GameObject>& parent);
    /// The ledger account of a change of `amount` made without naming one.
    std::string_view GoldAccountOf(int amount) const;
    void ShowGold();
    void ShowCash();
    void ShowLevel();
    void FlashLevelUp();
    /// Steps 4 to 8 of the reveal, from the remembered places of the binoculars, the button and
    /// its image.
    void RevealButton(engine::Vector3 from, engine::Vector3 button, engine::Vector3 image);
    /// The operation as a callback that does nothing once this controller is gone.
    std::function<void()> GuardedCall(std::function<void(MainManager&)> operation);
    void PlaySound(const std::string& name);
    /// After a treasure pick or wheel closed: the next queued screen (same kind first), or back
    /// to play.
    void ServeNextBonus(bool sharkFirst);

    /// The level bar's fill when the scene has no BlueLayer picture.
    float m_levelFill = 0;
    /// What the power bar shows when the scene has no EnergyBar picture.
    float m_powerShown = 0;
    GameData* m_gameData = nullptr;
    std::shared_ptr<Ambrix::IFirebaseAnalytics> m_firebaseAnalytics;
    engine::Task<void> m_wake;
    bool m_registered = false;
    bool m_awakeReturned = false;
    bool m_startRequested = false;
    bool m_started = false;
    bool m_initialised = false;
    /// The expedition reveal running now was started by the start-of-scene check, so its end
    /// starts the stage as the plain start would.
    bool m_revealAtSceneStart = false;
    WonTextFloater m_wonTexts;
};

}  // namespace reef
