/*
 * Runs the game scene: it keeps the shown gold, shells, level and power bar in step with the
 * player record, opens and closes panels and bonus screens, and tells listeners of a language
 * change. Awake fills in the hooks and launches an asynchronous start-up; the controller registers
 * itself after that, and RunStart then leads to Init, directly or through an advertisement. Fish
 * and cannon code calls back through hooks that look the controller up again. Panels, bonus
 * screens and the expedition reveal share one pause, a time scale and a flag, so the order in
 * which they pause and resume matters. Callbacks that outlast a call hold a Ref and do nothing
 * once the controller is gone.
 */
#include "shell/MainManager.h"
#include "fish/FindService.h"
#include "shell/PlaySettings.h"

#include "data/Saturating.h"

#include "cannon/CannonLinks.h"
#include "cannon/CoinRegenController.h"
#include "cannon/GunController.h"
#include "cannon/ItemManager.h"
#include "data/DataFieldId.h"
#include "data/FirebaseRemoteConfigManager.h"
#include "data/GameData.h"
#include "data/Saturating.h"
#include "sdk/ads/AdmobManager.h"
#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/ColorTweens.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "fish/FishLinks.h"
#include "fish/FishPool.h"
#include "progression/ExpeditionManager.h"
#include "progression/HunterCrestAnimation.h"
#include "progression/TaskManager.h"
#include "progression/TutorialManager.h"
#include "rewards/MobileNotificationManager.h"
#include "rewards/NoVideoDialog.h"
#include "sdk/ServiceException.h"
#include "sdk/ServiceLocator.h"
#include "sdk/analytics/IFirebaseAnalytics.h"
#include "shell/GameVariables.h"
#include "shell/GoldLedger.h"
#include "shell/Localize.h"
#include "shell/PlayReport.h"
#include "shell/ServiceManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

namespace reef {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

/// Calls `hook` on the registered T, if T is registered and the hook is filled in.
template <class T, class Hook, class... Args>
void CallLinked(const Hook& hook, Args&&... args) {
    // An empty hook or an unregistered component makes the call a silent no-op, so callers need no
    // test of their own.
    if (!hook || !ServiceManager::ServiceAvailable<T>()) return;
    if (T* component = ServiceManager::GetService<T>()) hook(*component, std::forward<Args>(args)...);
}

// Null when no configuration is registered. The table functions below turn that into a
// default-built record, so their callers can read a switch without a null test.
const FirebaseRemoteConfigManager* Config() {
    if (!ServiceManager::ServiceAvailable<FirebaseRemoteConfigManager>()) return nullptr;
    return ServiceManager::GetService<FirebaseRemoteConfigManager>();
}

// A table that has not been read behaves as its record's initial values: every switch off.
const AdConfig& AdTable() {
    // Static because a reference is returned: a plain local would be gone by the time the caller
    // reads it.
    static const AdConfig none;
    const FirebaseRemoteConfigManager* config = Config();
    return config ? config->configAd : none;
}
const Fishes& FishTable() {
    static const Fishes none;
    const FirebaseRemoteConfigManager* config = Config();
    return config ? config->configFish : none;
}
const ExpeditionConfig& ExpeditionTable() {
    static const ExpeditionConfig none;
    const FirebaseRemoteConfigManager* config = Config();
    return config ? config->configExpedition : none;
}
const DialogConfig& DialogTable() {
    static const DialogConfig none;
    const FirebaseRemoteConfigManager* config = Config();
    return config ? config->configDialog : none;
}
const ConfigWeapon& WeaponTable() {
    static const ConfigWeapon none;
    const FirebaseRemoteConfigManager* config = Config();
    return config ? config->configWeapon : none;
}

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* go = object.Get()) go->SetActive(shown);
}

// A reference that yields no object counts as hidden.
bool IsShown(const Ref<GameObject>& object) {
    GameObject* go = object.Get();
    return go && go->activeSelf();
}

void SetLabel(const Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) t->SetText(text);
}

// A list shorter than expected gives a null picture instead of a read past its end: index 3 in a
// list of two returns null.
const engine::Sprite* SpriteAt(const std::vector<const engine::Sprite*>& sprites, size_t index) {
    return index < sprites.size() ? sprites[index] : nullptr;
}

float Clamp01(float value) { return value < 0 ? 0 : (value > 1 ? 1 : value); }

Vector3 PositionOf(const Ref<GameObject>& object) {
    GameObject* go = object.Get();
    return go ? go->transform().position() : Vector3{};
}

/// The catch tally's report of each catch, as the fish layer gives it by default.
const FishLinks& DefaultFishLinks() {
    // FillLinks replaces updateFishCount in the live hooks, so the default is kept apart here to
    // be called after the tally. Calling the live hook from its own replacement would recurse
    // without end.
    static const FishLinks defaults = FishLinks::Defaults();
    return defaults;
}

}  // namespace

// Hands both outcomes to the ad manager and takes the same arguments that RequestInterstitial
// gives the showInterstitial hook.
engine::Task<void> MainManager::ShowThroughAdPolicy(AdmobManager& ads, const std::string& sceneName,
                                                    std::function<void()> callbackAdsClosed,
                                                    std::function<void()> callbackError) {
    return ads.ShowInterstitial(sceneName, std::move(callbackAdsClosed), std::move(callbackError));
}

MainManager::ComponentLinks& MainManager::Links() {
    static ComponentLinks links;
    return links;
}

// The hooks capture nothing and look the controller up when called, so one left from an earlier
// scene holds no dead controller, and a call before registration changes no gold. The fish hooks
// are reached as reef::Links(), because a plain Links() inside this class names the controller's
// own set.
void MainManager::FillLinks() {
    // The fish and the cannon reach the registered controller through their hooks, each call.
    FishLinks& fish = reef::Links();
    fish.updateGoldText = [](int amount) {
        MainManager* m = FindService<MainManager>();
        if (!m) return;
        // In golden time a catch pays double: the second half is the golden time's in the ledger.
        const GunController* gun = FindService<GunController>();
        // The amount arrives already doubled. In golden time 50 splits into 25 and 25, and an odd
        // 5 into 3 for the catch and 2 for golden time, so the two postings add up to what was
        // paid.
        const int doubled = gun && gun->isHaveBonus && amount > 0 ? amount / 2 : 0;
        m->UpdateGoldText(amount - doubled, GoldAccount::kCatch);
        if (doubled > 0) m->UpdateGoldText(doubled, GoldAccount::kGoldenTime);
    };
    fish.onCheckLevelStage = [](int goldReward) {
        if (MainManager* m = FindService<MainManager>()) m->OnCheckLevelStage(goldReward);
    };
    fish.onCheckBarPower = [] {
        if (MainManager* m = FindService<MainManager>()) m->OnCheckBarPower();
    };
    fish.onChangeStage = [] {
        if (MainManager* m = FindService<MainManager>()) m->OnChangeStage();
    };
    // Every catch is reported once with its kind: the run's tally counts it on the way.
    fish.updateFishCount = [](int kind, int count) {
        // The tally counts first and does not depend on a registered controller; the default
        // report follows when there is one.
        PlayReport::Run().CountCatch(kind, count);
        if (const auto& report = DefaultFishLinks().updateFishCount) report(kind, count);
    };
    // Catches count toward the tasks (the fish layer leaves the marlin out).
    fish.updateCountTask = [](int id) {
        if (TaskManager* tasks = FindService<TaskManager>()) tasks->UpdateCountTask(id);
    };
    CannonLinks::Get().resetBarPower = [](MainManager& main) { main.ResetBarPower(); };
}

// ---- lifecycle ---------------------------------------------------------------------------------

void MainManager::Awake() {
    FillLinks();
    GameData::Links().powerBar = [](MainManager& main) { return main.GetPowerBar(); };
    GameData::Links().interstitialCount = [](MainManager& main) { return main.interstitial_count; };
    Localize::Links().addToMain = [](MainManager& main, Localize& label) {
        Ref<Localize> ref(&label);
        // The label's address serves as identity and the Ref serves the call. The address still
        // matches at removal, while the Ref keeps a switch of language from reaching a label that
        // has gone.
        main.SetChangeLanguageCallback({&label, "OnChangeLanguage", [ref] {
                                            if (Localize* l = ref.Get()) l->OnChangeLanguage();
                                        }});
    };
    Localize::Links().removeFromMain = [](MainManager& main, Localize& label) {
        // Equality looks at the target and the operation name, so an entry with no function is
        // enough to find the registered one.
        main.RemoveCallback({&label, "OnChangeLanguage", nullptr});
    };
    // The task is kept in a member because the start-up can outlast this call.
    m_wake = WakeAsync();
    // Set after WakeAsync has returned control. A start-up that finishes without suspending
    // therefore reads false and skips the catch-up of labels; those that wake afterwards find the
    // controller registered.
    m_awakeReturned = true;
}

// Registration waits for the start-up, so code that looks the controller up finds none until the
// services are there. The Ref is taken before the first suspension, since the scene can be left
// while the sequence runs.
engine::Task<void> MainManager::WakeAsync() {
    Ref<MainManager> self(this);
    try {
        if (Links().startup) co_await Links().startup();
        else co_await ServiceManager::Initialize();
    } catch (const std::exception& e) {
        // Nothing of the game can run without its start-up (a configuration text that does not
        // parse, say): the run ends with this one line, and nothing is saved.
        engine::Application::ReportFatalError(std::string("the game scene could not start: ") + e.what());
        // Leaving before registration keeps the controller inert: Start then merely notes its
        // request and RunStart is not reached.
        co_return;
    }
    // The reference is tested before IsAlive(), because calling a member on an object already gone
    // would be undefined.
    if (!self.Get() || !IsAlive()) co_return;
    ServiceManager::AddService<MainManager>(this);
    m_registered = true;
    // Emptied before the labels join just below; clearing afterwards would drop them.
    list_callback.clear();
    if (m_awakeReturned) {
        // The sequence took frames (the first run of the app): the labels that woke meanwhile
        // found no controller to listen to, so they join now. Labels that wake later join by
        // themselves.
        for (Localize* label : engine::Engine::Current().FindObjectsOfType<Localize>()) label->SetCallBack();
    }
    // Start may have come while the start-up was still running and left its request. Whichever of
    // the two comes second runs RunStart.
    if (m_startRequested) RunStart();
}

void MainManager::Start() {
    if (m_registered) RunStart();
    else m_startRequested = true;
}

// Binds the record and the analytics, reports the start, shows the expedition entry if it was
// earned, then goes on to Init. Without a record it stops with an error in the log, and
// m_initialised stays false, so SaveRecord writes nothing.
void MainManager::RunStart() {
    // Start and the end of the start-up can both lead here. The flag is raised before the record
    // is looked for, so a start that fails for want of a record is not tried again.
    if (m_started) return;
    m_started = true;
    m_gameData = ServiceManager::ServiceAvailable<GameData>() ? ServiceManager::GetService<GameData>() : nullptr;
    if (!m_gameData) {
        engine::Log::Error("The game scene has no player record; its controller does not start");
        return;
    }
    // Analytics are optional: a failed lookup leaves the pointer empty, and the reports in this
    // class test Analytics() before they use it.
    try {
        m_firebaseAnalytics = Ambrix::ServiceLocator::Instance().Resolve<Ambrix::IFirebaseAnalytics>();
    } catch (const Ambrix::ServiceException& e) {
        engine::Log::Warning("The game scene reports no analytics: {}", e.what());
    }
    if (Ambrix::IFirebaseAnalytics* a = Analytics()) {
        a->TrackEventOpen("scene_game");
        a->TrackConversion("conversion_scene_game");
    }
    if (MobileNotificationManager* notifications = FindService<MobileNotificationManager>()) notifications->EnterGameScene();

    // From stage 7 on, a player who has seen the reveal gets the entry at once. For one who has
    // not, CheckBonus may play the reveal, which shows these objects at its end.
    if (m_gameData->GetLevelStage() > 6 && ExpeditionTable().isExpeditionEnabled == 1 &&
        m_gameData->GetIsPlayedExpeditionAnim()) {
        SetShown(ExpeditionButton, true);
        SetShown(ExpeditionImage, true);
        SetShown(ExpeditionText, true);
    }
    // The record's level, as the quit reports it: the shown level is set only by Init.
    if (Ambrix::IFirebaseAnalytics* a = Analytics())
        a->TrackEventPlay("scene_game", "start", std::to_string(m_gameData->GetLevelStage()));

    // A no-ads or VIP player, a switch of 0 or an unfinished tutorial goes straight to Init.
    // Otherwise Init is the continuation of the advertisement, and RunStart does not wait for it.
    if (AdExcluded() || AdTable().interstitial_start_game == 0 || !m_gameData->isDoneTutorial) {
        Init();
    } else {
        RequestInterstitial("scene_game", &MainManager::Init).Forget();
    }
}

// Takes the record over: it loads the shown totals, settles a first play, refreshes the displays
// and then lets the tutorial or the shop open. The displays are filled before those two, which can
// change what is on screen.
void MainManager::Init() {
    // Init is handed to the ad policy both as the closed and as the failed callback, so a second
    // call has to do nothing.
    if (m_initialised || !m_gameData) return;
    m_initialised = true;
    GameData& data = *m_gameData;
    const Fishes& fish = FishTable();

    if (HunterCrestAnimation* crest = FindService<HunterCrestAnimation>()) crest->OnCheckHunterUI();
    // When the scene opens with the shop, this check waits: isCheckHunter stays false, and closing
    // the shop runs CheckBonus then.
    if (!GameVariables::IS_LOAD_SHOP) CheckBonus();
    SetLabel(VersionName, engine::Application::version());
    game_played_count = data.GetGamePlayedCount();

    // A first play is a count of 0 with no changing-data flag in the record; a count of 0 with the
    // flag still loads the stored progress.
    if (game_played_count != 0 || data.GetChangingData()) {
        interstitial_count = data.GetNumShowInterstitial();
        // A stage below 1 in the record is shown as level 1.
        level = std::max(data.GetLevelStage(), 1);
        // Level 3 or more with tutorial state 0 is marked as done here, because the checks further
        // down hand state 0 to ContinueTutorial for a player who is not done.
        if (level > 2 && data.GetTutorialState() == 0) data.SetIsDoneTutorial(true);
        TotalGold = data.GetCurrentGold();
        TotalCash = data.GetCurrentShell();
        AdjustPowerBar(data.GetPowerBar());
        engine::Log::Info("AdjustPowerBar(m_gameData.GetPowerBar())      {}", data.GetPowerBar());
        game_played_count = SaturatingAdd(game_played_count, 1);
    } else {
        level = 1;
        TotalGold = data.GetCurrentGold();
        // The opening shells go into the record before TotalCash is read, so the shown total and
        // the report below include them.
        data.AddMoreShell(kFirstPlayShells);
        TotalCash = data.GetCurrentShell();
        if (Ambrix::IFirebaseAnalytics* a = Analytics()) {
            a->TrackEventSoftCurrency("scene_game", "reward_claim", "", "source_coin", TotalGold, "FTUE_coin",
                                      std::to_string(level));
            a->TrackEventSoftCurrency("scene_game", "reward_claim", "", "source_shell", TotalCash, "FTUE_shell",
                                      std::to_string(level));
        }
        interstitial_count = 0;
        AdjustPowerBar(0);
        engine::Log::Info("TotalGold: {}     TotalCash: {}", data.GetCurrentGold(), data.GetCurrentShell());
        if (TutorialManager* t = FindService<TutorialManager>()) t->SetState(0);
        data.SetTutorialState(0);
        game_played_count = SaturatingAdd(game_played_count, 1);
    }

    // Written back after either branch: a first play stores 1, a record of 4 becomes 5. Later
    // sessions take the returning branch because of it.
    data.SetGamePlayedCount(game_played_count);
    PlaySettings::ApplyBatteryMode();

    // Adding 0 changes no total and the ledger ignores it; these two calls are here to refresh the
    // labels of the game screen and of the shop.
    UpdateGoldText(0);
    UpdateCashText(0);
    SetSoundButton();
    ShowLevel();

    if (GameObject* regen = CoinRegenObject.Get()) {
        Vector3 p = regen->transform().position();
        // The resting place of the coin text, just up and right of the regeneration object: an
        // object at (1, 2) gives (1.2, 2.2, 0). OnCheckCoinRegen starts its rise here and returns
        // to it.
        RegenPosition = {p.x + 0.2f, p.y + 0.2f, 0};
        if (engine::CanvasGroup* panel = CoinRegenPanel.Get()) panel->transform().SetPosition(RegenPosition);
    }

    data.SetIsLoadData(true);
    InvokeRepeating("CallTrackGunAndFish", [this] { CallTrackGunAndFish(); }, kTrackPeriod, kTrackPeriod);

    if (fish.IsTutorialEnabled != 0) {
        // Level 1 with state 0 or 1 starts the tutorial. The second test reads the record again,
        // so it goes by whatever state StartTutorial has left there.
        if (level == 1 && !data.isDoneTutorial && data.tutorial_state <= 1)
            if (TutorialManager* t = FindService<TutorialManager>()) t->StartTutorial();
        if (data.tutorial_state <= 12 && !data.isDoneTutorial)
            if (TutorialManager* t = FindService<TutorialManager>()) t->ContinueTutorial(data.tutorial_state);
    }
    if (TutorialManager* t = FindService<TutorialManager>()) {
        // With the tutorial on and not done, state 9 gets both ContinueTutorial above and
        // ShowItemPanel here, while state 7 gets just the first.
        if (data.isDoneTutorial || fish.IsTutorialEnabled == 0) t->OnFinishedTutorial();
        else if (data.tutorial_state > 7) t->ShowItemPanel();
    }

    // Calls the registered listeners even though nothing was switched, so labels that joined
    // before now show the language of the loaded record.
    CheckLanguage();
    // Comes last because opening the shop reads the tutorial state and pauses the game.
    // IS_LOAD_SHOP stays set until the shop is closed.
    if (GameVariables::IS_LOAD_SHOP) OnBtnShopUI();
}

void MainManager::CallTrackGunAndFish() {
    if (Ambrix::IFirebaseAnalytics* a = Analytics()) a->TrackFishAndGun(std::to_string(level));
}

// Coming back from a pause does nothing here. The date goes into the record before the save, so
// the time away is counted from this moment even if the app is ended in the background.
void MainManager::OnApplicationPause(bool paused) {
    if (!paused) return;
    engine::Log::Info("ON_PAUSE_MAIN");
    outGameTime = DateTime::Now();
    if (m_gameData) m_gameData->SetDateLastPlayed(outGameTime);
    SaveRecord();
}

void MainManager::OnDestroy() {
    // A controller that never registered has no entry to take out and has reported no start, so it
    // reports no quit either.
    if (!m_registered) return;
    if (Ambrix::IFirebaseAnalytics* a = Analytics(); a && m_gameData)
        a->TrackEventPlay("scene_game", "quit", std::to_string(m_gameData->GetLevelStage()));
    ServiceManager::RemoveService<MainManager>(this);
    m_registered = false;
}

void MainManager::SaveRecord() {
    // Only a started controller has taken the record over; before that there is nothing of its own to save.
    if (m_gameData && m_initialised) m_gameData->SaveData();
}

Ambrix::IFirebaseAnalytics* MainManager::Analytics() const { return m_firebaseAnalytics.get(); }

// With no record yet the player counts as one who sees advertisements.
bool MainManager::AdExcluded() const { return m_gameData && (m_gameData->isNoAd || m_gameData->isHaveVip); }

// Turns a member function into a callback that can outlive the controller: it captures a Ref
// instead of the bare pointer and does nothing when the controller is gone.
std::function<void()> MainManager::Guarded(void (MainManager::*operation)()) {
    Ref<MainManager> self(this);
    return [self, operation] {
        if (MainManager* m = self.Get()) (m->*operation)();
    };
}

// Like Guarded, for an operation that is more than one member function. The operation gets the
// live controller as its argument, so it should use that and not capture a pointer to it.
std::function<void()> MainManager::GuardedCall(std::function<void(MainManager&)> operation) {
    Ref<MainManager> self(this);
    return [self, operation = std::move(operation)] {
        if (MainManager* m = self.Get()) operation(*m);
    };
}

// Shows an advertisement and then continues. The continuation goes in as both the closed and the
// failed callback, so a failed advertisement does not leave a panel open or the scene unstarted.
// Since it runs from the callback, a caller that forgets the task still gets it.
engine::Task<void> MainManager::RequestInterstitial(const std::string& placement, void (MainManager::*continuation)()) {
    std::function<void()> then = Guarded(continuation);
    std::string where = placement;  // the caller's text may not outlive the first suspension
    if (Links().showInterstitial && ServiceManager::ServiceAvailable<AdmobManager>()) {
        if (AdmobManager* ads = ServiceManager::GetService<AdmobManager>()) {
            co_await Links().showInterstitial(*ads, where, then, then);
            // Returns without touching a member, since the controller may have gone while the
            // advertisement was up.
            co_return;
        }
    }
    // No ad policy in this run: the flow goes on exactly as after an advertisement that failed.
    then();
}

// ---- currency display --------------------------------------------------------------------------

void MainManager::UpdateGoldText(int amount) { UpdateGoldText(amount, GoldAccountOf(amount)); }

// One change of gold passes through here in order: the spending task, the record, the shown total,
// the ledger, the shot count and the labels. A negative amount is spending; there is no check that
// the player can afford it, so that is up to the caller.
void MainManager::UpdateGoldText(int amount, std::string_view account) {
    if (!m_gameData) return;
    // The task counts spending as a positive number: -30 counts 30. A plain negation would
    // overflow for the lowest int, hence the saturating subtraction.
    if (amount < 0)
        if (TaskManager* tasks = FindService<TaskManager>()) tasks->UpdateCountTask(TaskManager::kTaskGoldSpent, SaturatingSub(0, amount));
    m_gameData->current_gold = SaturatingAdd(m_gameData->current_gold, amount);
    // The shown total has to equal the record after a change, because SetGoldTotal posts their
    // difference. A change left out here would be posted a second time, under kRecord.
    TotalGold = m_gameData->current_gold;
    GoldLedger::Run().Post(account, amount);
    // Shots are counted by account, so a cannon charge posted under another account is missing
    // from the shot tally. The level counted is the one the cannon has at this moment.
    if (account == GoldAccount::kShot)
        if (GunController* gun = FindService<GunController>()) PlayReport::Run().CountShot(gun->GetGunLevel());
    ShowGold();
}

// Picks an account for callers that name none. A gain counts as a gift. A loss is first tested as
// a shot and then as a purchase, so a shot charged while the shop is showing is still a shot.
std::string_view MainManager::GoldAccountOf(int amount) const {
    if (amount > 0) return GoldAccount::kReward;
    // The equality below holds only in the frame of the shot: fired at 10.0 with a fireRate of
    // 0.5, nextFire is 10.5, but at 10.1 the sum is already 10.6. A tolerance would let charges
    // from neighbouring frames pass as shots.
    if (amount < 0) {
        // The cannon sets its next allowed shot in the frame it fires, just before it charges.
        if (const GunController* gun = FindService<GunController>();
            gun && gun->nextFire == engine::Time::time() + gun->fireRate)
            return GoldAccount::kShot;
        if (IsShown(ShopUI)) return GoldAccount::kUpgrade;
    }
    return GoldAccount::kOther;
}

// Takes the same path as gold, with its own task, but without a posting: the ledger holds gold
// alone.
void MainManager::UpdateCashText(int amount) {
    if (!m_gameData) return;
    if (amount < 0)
        if (TaskManager* tasks = FindService<TaskManager>()) tasks->UpdateCountTask(TaskManager::kTaskShellSpent, SaturatingSub(0, amount));
    m_gameData->current_shell = SaturatingAdd(m_gameData->current_shell, amount);
    TotalCash = m_gameData->current_shell;
    ShowCash();
}

// For components that have changed current_gold themselves. The ledger gets the gap between record
// and display: 150 against a shown 100 posts +50, and no gap posts nothing. The gap is taken
// before TotalGold is overwritten, and in long long, where the difference of two ints cannot
// overflow.
void MainManager::SetGoldTotal() {
    if (!m_gameData) return;
    // Before Init the shown total is not the player's yet; from then on it follows every change.
    if (m_initialised) GoldLedger::Run().Post(GoldAccount::kRecord, static_cast<long long>(m_gameData->current_gold) - TotalGold);
    TotalGold = m_gameData->current_gold;
    ShowGold();
    engine::Log::Info("TotalGold {}", TotalGold);
}

// Brings the display up to a record changed elsewhere; no posting is made for shells.
void MainManager::SetShellTotal() {
    if (!m_gameData) return;
    TotalCash = m_gameData->current_shell;
    ShowCash();
    engine::Log::Info("TotalCash {}", TotalCash);
}

void MainManager::ShowGold() {
    std::string text = std::to_string(TotalGold);
    SetLabel(GoldText, text);
    SetLabel(ShopGoldText, text);
}

void MainManager::ShowCash() {
    std::string text = std::to_string(TotalCash);
    SetLabel(CashText, text);
    SetLabel(ShopCashText, text);
}

void MainManager::ShowLevel() {
    std::string text = std::to_string(level);
    SetLabel(LevelText, text);
    SetLabel(HunterLevelText, text);
}

Vector3 MainManager::GetGoldFlyPosition() const {
    GameObject* go = GoldPosition.Get();
    return go ? go->transform().position() : Vector3{};
}

Vector3 MainManager::GetCountDownPosition() const {
    GameObject* go = CountDownPosition.Get();
    return go ? go->transform().position() : Vector3{};
}

void MainManager::OnMoveText(int goldValue) { FloatText(WinGoldText, goldValue); }
void MainManager::OnMoveTextShell(int shellValue) { FloatText(WinShellText, shellValue); }
void MainManager::OnMoveTextBomb(int bombValue) { FloatText(WinBombText, bombValue); }

void MainManager::FloatText(const Ref<engine::Text>& label, int value) { m_wonTexts.Float(label, value); }

// ---- pause and buttons -------------------------------------------------------------------------

void MainManager::PauseGame() {
    // Pauses do not nest: one ResumeGame undoes any number of PauseGame calls. Code that closes
    // one of several screens must check for itself whether another still needs the pause.
    engine::Time::SetTimeScale(0);
    isPausedGame = true;
}

void MainManager::ResumeGame() {
    engine::Time::SetTimeScale(1);
    isPausedGame = false;
}

void MainManager::DisableAllButton(bool isDisable) {
    engine::Log::Info("DisableAllButton: {}", isDisable ? "True" : "False");
    for (const Ref<engine::Button>& b : AllButtons)
        if (engine::Button* button = b.Get()) button->SetInteractable(!isDisable);
}

void MainManager::DisableChangeGunButton(bool isDisable) {
    engine::Log::Info("DisableChangeGunButton: {}", isDisable ? "True" : "False");
    for (const Ref<engine::Button>& b : ChangeGunButtons)
        if (engine::Button* button = b.Get()) button->SetInteractable(!isDisable);
}

// ---- panels ------------------------------------------------------------------------------------

void MainManager::OpenPanel(const Ref<GameObject>& panel, float scale) {
    // The shadow is shared by the panels and the wheel and pick screens, so whichever closes last
    // has to leave it hidden.
    if (engine::Image* shadow = Shadow.Get()) shadow->gameObject().SetActive(true);
    GameObject* go = panel.Get();
    if (!go) return;
    go->SetActive(true);
    // A closing tween still running on this panel would otherwise reach its end and hide the panel
    // that was just opened.
    engine::Tweens::Kill(go->transform());
    // Runs on unscaled time because the callers pause the game right after opening; on game time
    // the panel would stay at its closed size.
    engine::Tweens::Scale(go->transform(), scale, kOpenDuration).SetEase(engine::Ease::OutElastic).SetUpdate(true);
}

// The panel stays active until the shrinking ends, so IsShown remains true for kCloseDuration
// after this call. It is left at kClosedScale, from which the next OpenPanel grows it.
void MainManager::ClosePanel(const Ref<GameObject>& panel) {
    GameObject* go = panel.Get();
    if (!go) return;
    engine::Tweens::Kill(go->transform());
    // The end callback holds copies of both references and not the controller, so it still works
    // if the controller goes first.
    Ref<engine::Image> shadow = Shadow;
    engine::Tweens::Scale(go->transform(), kClosedScale, kCloseDuration)
        .SetEase(engine::Ease::InSine)
        .SetUpdate(true)
        .OnComplete([panel, shadow] {
            SetShown(panel, false);
            if (engine::Image* s = shadow.Get()) s->gameObject().SetActive(false);
        });
}

// Returns null, with an error in the log, for an empty or unknown template, so callers that use
// the result must test it. Without a parent the object is created with no parent transform.
GameObject* MainManager::Create(const std::string& templatePath, const Ref<GameObject>& parent) {
    if (templatePath.empty() || !engine::Engine::HasTemplate(templatePath)) {
        engine::Log::Error("The game scene has no template '{}'", templatePath);
        return nullptr;
    }
    GameObject* parentObject = parent.Get();
    return engine::Engine::Current().Instantiate(templatePath, parentObject ? &parentObject->transform() : nullptr);
}

void MainManager::PlaySound(const std::string& name) { CallLinked<SoundManager>(Links().playSound, name); }

void MainManager::OnBtnShopUI() {
    OpenPanel(ShopUI, 0.8f);
    // In tutorial states 4 and 10 the shop shows the tutorial's pointer and resets the tutorial;
    // closing the shop acts on states 5 and 11.
    const bool tutorialAtShop =
        m_gameData && (m_gameData->tutorial_state == 4 || m_gameData->tutorial_state == 10) && !m_gameData->isDoneTutorial;
    SetShown(tutorialShop, tutorialAtShop);
    if (TutorialManager* t = FindService<TutorialManager>(); t && tutorialAtShop) t->OnReset(false);
    if (Ambrix::IFirebaseAnalytics* a = Analytics()) {
        a->TrackConversion("conversion_scene_shop", "scene_shop");
        a->TrackEventOpen("dialog_shop");
        a->TrackConversion("conversion_visit_iap_shop_dialog");
        a->TrackEventClick("dialog_shop", "ShopButton");
    }
    PauseGame();
}

void MainManager::OnBtnVipUI() {
    OpenPanel(VipUI, 0.9f);
    if (Ambrix::IFirebaseAnalytics* a = Analytics()) {
        a->TrackEventClick("dialog_vipmember", "VipButton");
        a->TrackConversion("conversion_scene_dialog_vip", "scene_dialog_vip");
    }
    // Tells OnCloseRatingApp that a dialog lies beneath the rating prompt, so closing the prompt
    // does not resume the game under it.
    GameVariables::IS_LOAD_DIALOG = true;
    PauseGame();
}

void MainManager::OnBtnMissionUI() {
    OpenPanel(MissionUI, 1.0f);
    if (Ambrix::IFirebaseAnalytics* a = Analytics()) {
        a->TrackEventClick("dialog_mission", "MissionButton");
        a->TrackConversion("conversion_scene_task", "scene_task");
    }
    GameVariables::IS_LOAD_DIALOG = true;
    PauseGame();
}

void MainManager::OnBtnMenuUI() {
    OpenPanel(MenuUI, 1.0f);
    if (Ambrix::IFirebaseAnalytics* a = Analytics()) {
        a->TrackEventOpen("dialog_pause");
        a->TrackEventClick("dialog_pause", "MenuButton");
        a->TrackConversion("conversion_scene_menu");
    }
    GameVariables::IS_LOAD_DIALOG = true;
    PauseGame();
}

// The last step of leaving the shop, run directly or as the continuation of an advertisement. The
// game resumes before the tutorial step, so a pause made by that step would hold.
void MainManager::DisableShopUI() {
    ClosePanel(ShopUI);
    ResumeGame();
    if (TutorialManager* t = FindService<TutorialManager>(); t && m_gameData) {
        if (m_gameData->tutorial_state == 5) t->TutorialBomb();
        if (m_gameData->tutorial_state == 11) t->PlayComplete();
    }
    if (Ambrix::IFirebaseAnalytics* a = Analytics()) a->TrackConversion("conversion_scene_game");
    GameVariables::IS_LOAD_SHOP = false;
}

void MainManager::DisableMissionUI() {
    ClosePanel(MissionUI);
    ResumeGame();
    if (Ambrix::IFirebaseAnalytics* a = Analytics()) a->TrackConversion("conversion_scene_game");
}

void MainManager::DisableMenuUI() {
    ClosePanel(MenuUI);
    ResumeGame();
    if (Ambrix::IFirebaseAnalytics* a = Analytics()) a->TrackConversion("conversion_scene_game");
}

void MainManager::OnCloseVipUI() {
    ClosePanel(VipUI);
    GameVariables::IS_LOAD_DIALOG = false;
    ResumeGame();
    if (Ambrix::IFirebaseAnalytics* a = Analytics()) a->TrackConversion("conversion_scene_game");
}

// The panel closes at once, or after the advertisement when the player sees ads and the switch is
// on. The dialog flag and the count are settled after either way, so interstitial_count also rises
// on closes that showed no advertisement.
engine::Task<void> MainManager::OnCloseMissionUI() {
    Ref<MainManager> self(this);
    if (AdExcluded() || AdTable().interstitial_mission == 0) {
        DisableMissionUI();
    } else {
        co_await RequestInterstitial("dialog_mission", &MainManager::DisableMissionUI);
        // The scene can be left while the advertisement is up; past this point members are
        // written.
        if (!self.Get()) co_return;
    }
    GameVariables::IS_LOAD_DIALOG = false;
    interstitial_count = SaturatingAdd(interstitial_count, 1);
}

// Follows the same course as OnCloseMissionUI, with its own switch and placement.
engine::Task<void> MainManager::OnCloseMenuUI() {
    Ref<MainManager> self(this);
    if (AdExcluded() || AdTable().interstitial_menu == 0) {
        DisableMenuUI();
    } else {
        co_await RequestInterstitial("dialog_pause", &MainManager::DisableMenuUI);
        if (!self.Get()) co_return;
    }
    GameVariables::IS_LOAD_DIALOG = false;
    interstitial_count = SaturatingAdd(interstitial_count, 1);
}

// Has two courses. A bonus shop waits for its advertisement and then ends, without the count or
// the checks below. A normal shop does not wait: the count, the late CheckBonus and the tutorial
// step go ahead while an advertisement may still be up.
engine::Task<void> MainManager::OnCloseShopUI() {
    Ref<MainManager> self(this);
    const AdConfig& ads = AdTable();
    if (isBonusShop) {
        // Lowered before the wait, so a second close during the advertisement is not taken for the
        // bonus shop again.
        isBonusShop = false;
        // The booster shop follows its own switch, but like every placement never for a
        // no-ads or VIP player.
        if (ads.interstitial_booster == 1 && !AdExcluded()) co_await RequestInterstitial("dialog_shop", &MainManager::DisableShopUI);
        else DisableShopUI();
        co_return;
    }
    // A tutorial that goes on after the shop also skips the advertisement, so that its next step
    // follows the close directly.
    if (AdExcluded() || ads.interstitial_shop == 0 || isTutorialAfterShop) DisableShopUI();
    else RequestInterstitial("dialog_shop", &MainManager::DisableShopUI).Forget();

    // The continuation may already have run inside the call above, so the controller is tested
    // again before its members are written.
    if (!self.Get()) co_return;
    interstitial_count = SaturatingAdd(interstitial_count, 1);
    GameVariables::IS_LOAD_SHOP = false;
    // CheckBonus raises this flag, so it is still down here when Init left the check out because
    // the scene opened with the shop.
    if (!isCheckHunter) CheckBonus();
    if (isTutorialAfterShop && FishTable().IsTutorialEnabled != 0) {
        // Lowered before the tutorial goes on, so the next close of the shop does not repeat the
        // step.
        isTutorialAfterShop = false;
        if (TutorialManager* t = FindService<TutorialManager>(); t && m_gameData) t->ContinueTutorial(m_gameData->tutorial_state);
    }
}

// Closes whatever panel is open, with the advertisement rule of that panel. It does nothing while
// the game is running or while isOnStore is up, which the bonus screens set to keep themselves
// from being dismissed this way.
engine::Task<void> MainManager::OnReturnGame() {
    Ref<MainManager> self(this);
    if (!isPausedGame || isOnStore) co_return;
    const AdConfig& ads = AdTable();

    if (ads.interstitial_booster == 1 && IsShown(ShopUI) && isBonusShop && !AdExcluded()) {
        isBonusShop = false;
        co_await RequestInterstitial("dialog_pause", &MainManager::DisableUI);
        if (!self.Get()) co_return;
    }

    // The first case that fits decides. For a player who sees ads, a shown panel with its switch
    // at 0, a bonus shop or the VIP panel closes and returns, skipping the count and the checks
    // below. The no-ads case and the tutorial case also close at once but go on to them.
    if (AdExcluded()) {
        DisableUI();
    } else if ((IsShown(ShopUI) && ads.interstitial_shop == 0) || (IsShown(MenuUI) && ads.interstitial_menu == 0) ||
               (IsShown(MissionUI) && ads.interstitial_mission == 0) || (IsShown(ShopUI) && isBonusShop) ||
               IsShown(VipUI)) {
        isBonusShop = false;
        DisableUI();
        co_return;
    } else if (isTutorialAfterShop) {
        DisableUI();
    } else if (!isBonusShop) {
        co_await RequestInterstitial("dialog_pause", &MainManager::DisableUI);
        // As after the other waits, the controller may be gone, and the lines below write its
        // members.
        if (!self.Get()) co_return;
    }

    interstitial_count = SaturatingAdd(interstitial_count, 1);
    GameVariables::IS_LOAD_DIALOG = false;
    if (!isCheckHunter) CheckBonus();
    if (isTutorialAfterShop && FishTable().IsTutorialEnabled != 0) {
        isTutorialAfterShop = false;
        if (TutorialManager* t = FindService<TutorialManager>(); t && m_gameData) t->ContinueTutorial(m_gameData->tutorial_state);
    }
}

// Closes the shown panels listed in GameUIs, so a panel missing from that list stays open. The
// game resumes even when none was shown.
void MainManager::DisableUI() {
    for (const Ref<GameObject>& panel : GameUIs)
        if (IsShown(panel)) ClosePanel(panel);
    ResumeGame();
}

void MainManager::OnRatingAppUI() {
    // A player who has rated gets neither the prompt nor the pause, and so no OnCloseRatingApp to
    // open the wave screen afterwards.
    if (m_gameData && m_gameData->isRated) return;
    GameVariables::IS_LOAD_RATING = true;
    ratingObject = Create(RatingAppTemplate, RatingPanel);
    if (Ambrix::IFirebaseAnalytics* a = Analytics()) a->TrackConversion("conversion_scene_dialog_rate", "scene_dialog_rate");
    PauseGame();
}

void MainManager::OnCloseRatingApp() {
    if (GameObject* prompt = ratingObject.Live()) GameObject::Destroy(prompt);
    ratingObject.Reset();
    GameVariables::IS_LOAD_RATING = false;
    if (!GameVariables::IS_LOAD_DIALOG) ResumeGame();
    // The wave screen follows the prompt and pauses again within the same call, so no game time
    // passes between the two.
    OnWaveUI();
}

void MainManager::OnWaveUI() {
    PlaySound("popup");
    Create(WaveUI, RatingPanel);
    PauseGame();
    GameVariables::IS_LOAD_WAVE = true;
}

void MainManager::ShowNoVideoDialog(bool flag) {
    if (DialogTable().dialog_no_internet_video == 0) return;
    GameObject* dialog = Create(NoVideoDialog, DialogPanel);
    if (!dialog) return;
    // The type needs its namespace here, because inside the class NoVideoDialog names the template
    // passed to Create above.
    if (reef::NoVideoDialog* texts = dialog->GetComponentInChildren<reef::NoVideoDialog>()) texts->SetInternetText(flag);
}

// ---- bonus screens -----------------------------------------------------------------------------

void MainManager::OnBonusSharkUI() {
    // The wheel and the treasure pick share one reference and one panel, so one of them at a time
    // can be up. A round asked for meanwhile is opened later only if its counter holds it, since
    // ServeNextBonus goes by the counters.
    if (isStartSharkBonus || isStartMermaidBonus) return;
    isStartSharkBonus = true;
    gameBonusObject = Create(BonusSharkUI, BonusPanel);
    PlayReport::Run().CountBonusRound(BonusRound::kLuckyWheel);
    PauseGame();
}

void MainManager::OnBonusMermaidUI() {
    // Blocks OnReturnGame while bonus rounds are up; it is lowered when ServeNextBonus finds no
    // round left.
    isOnStore = true;
    if (isStartSharkBonus || isStartMermaidBonus) return;
    isStartMermaidBonus = true;
    gameBonusObject = Create(BonusMermaidUI, BonusPanel);
    PlayReport::Run().CountBonusRound(BonusRound::kTreasurePick);
    PauseGame();
}

void MainManager::OnCloseBonusSharkUI(const GameObject* screen) {
    // A screen may close only itself: a late call from one that has been replaced does not match
    // the current reference and is ignored.
    if (!screen || screen != gameBonusObject.Get()) return;
    OnCloseBonusSharkUI();
}

void MainManager::OnCloseBonusMermaidUI(const GameObject* screen) {
    if (!screen || screen != gameBonusObject.Get()) return;
    OnCloseBonusMermaidUI();
}

void MainManager::OnCloseBonusSharkUI() {
    // A close with no wheel on screen is a second close of one already gone: counting it would
    // drop a queued round and destroy the screen that replaced it.
    if (!isStartSharkBonus) return;
    bonusSharkCount -= 1;
    if (GameObject* screen = gameBonusObject.Live()) GameObject::Destroy(screen);
    gameBonusObject.Reset();
    // Lowered before the next round is served, because OnBonusSharkUI and OnBonusMermaidUI refuse
    // to open while either flag is up.
    isStartSharkBonus = false;
    ServeNextBonus(true);
}

void MainManager::OnCloseBonusMermaidUI() {
    // The same guard as for the wheel: a second close must not take a queued round off the count.
    if (!isStartMermaidBonus) return;
    bonusMermaidCount -= 1;
    if (GameObject* screen = gameBonusObject.Live()) GameObject::Destroy(screen);
    gameBonusObject.Reset();
    isStartMermaidBonus = false;
    ServeNextBonus(false);
}

// Opens the next queued round, of the kind just closed first, or ends the bonus phase. With two
// wheels and one pick queued, closing the first wheel leaves 1 and opens the second; closing that
// leaves 0 and opens the pick; closing the pick leaves both at 0 and the game resumes.
void MainManager::ServeNextBonus(bool sharkFirst) {
    int& same = sharkFirst ? bonusSharkCount : bonusMermaidCount;
    int& other = sharkFirst ? bonusMermaidCount : bonusSharkCount;
    auto open = [this](bool shark) {
        if (shark) OnBonusSharkUI();
        else OnBonusMermaidUI();
    };
    if (same > 0) return open(sharkFirst);
    // A screen opened without being counted brings its counter to -1 on closing. Setting it to 0
    // keeps the next queued round from being swallowed.
    same = 0;
    if (other > 0) return open(!sharkFirst);
    if (engine::Image* shadow = Shadow.Get()) shadow->gameObject().SetActive(false);
    // A tutorial on screen keeps the pause, since a resume here would undo it.
    if (!GameVariables::IS_LOAD_TUTORIAL) ResumeGame();
    if (TutorialManager* t = FindService<TutorialManager>(); t && isTutorialWithin) t->RestoreSetDialog();
    isOnStore = false;
}

// Unlike the wheel and the pick, golden time does not pause the game. It has its own reference, so
// closing one of those screens leaves it alone.
void MainManager::OnBonusMarlinUI() {
    isOnStore = true;
    marlinBonusObject = Create(BonusMarlinUI, CountDownPanel);
    PlayReport::Run().CountBonusRound(BonusRound::kGoldenTime);
    isPlayMarlin = true;
}

void MainManager::OnCloseBonusMarlinUI(const GameObject* screen) {
    if (!screen || screen != marlinBonusObject.Get()) return;
    OnCloseBonusMarlinUI();
}

void MainManager::OnCloseBonusMarlinUI() {
    if (GameObject* screen = marlinBonusObject.Live()) GameObject::Destroy(screen);
    marlinBonusObject.Reset();
    isPlayMarlin = false;
    if (Ambrix::IFirebaseAnalytics* a = Analytics()) a->TrackConversion("conversion_scene_game");
}

// ---- sound and language ------------------------------------------------------------------------

void MainManager::OnBtnSound() {
    const bool wasOn = GameVariables::IS_SOUND;
    GameVariables::IS_SOUND = !GameVariables::IS_SOUND;
    if (wasOn)
        if (engine::AudioSource* music = Main_music.Get()) music->SetMute(true);
    SetSoundButton();
}

// SoundSprites holds four pictures in a fixed order: on, on pressed, off, off pressed. With sound
// off, index 2 is the look and index 3 the pressed state. The sound hook and the music are set
// from the same flag, so this call brings all of them in line.
void MainManager::SetSoundButton() {
    const bool on = GameVariables::IS_SOUND;
    const engine::Sprite* look = SpriteAt(SoundSprites, on ? 0 : 2);
    const engine::Sprite* pressed = SpriteAt(SoundSprites, on ? 1 : 3);
    if (engine::Button* button = SoundButton.Get()) {
        if (engine::Image* image = button->GetComponent<engine::Image>()) image->SetSprite(look);
        engine::Button::SpriteState state = button->spriteState();
        state.pressed = pressed;
        button->SetSpriteState(state);
    }
    for (const Ref<engine::Image>& mirror : SoundMirrors)
        if (engine::Image* image = mirror.Get()) image->SetSprite(look);
    // The hook takes the opposite sense: true means silent.
    CallLinked<SoundManager>(Links().disableSound, !on);
    if (engine::AudioSource* music = Main_music.Get()) music->SetMute(!on);
}

void MainManager::OnBtnChangeLanguage() {
    GameVariables::LANGUAGE = GameVariables::IsEnglish() ? GameVariables::VIETNAMESE : GameVariables::ENGLISH;
    CheckLanguage();
}

// Refreshes the flag pictures, index 0 for English and 1 for Vietnamese, and then calls the
// listeners. Code that changes LANGUAGE elsewhere has to call this for the labels to follow.
void MainManager::CheckLanguage() {
    const engine::Sprite* look = SpriteAt(LanguageSprite, GameVariables::IsEnglish() ? 0 : 1);
    if (engine::Image* image = LanguageImage.Get()) image->SetSprite(look);
    for (const Ref<engine::Image>& mirror : LanguageMirrors)
        if (engine::Image* image = mirror.Get()) image->SetSprite(look);
    // A listener may join or leave while the list runs; the ones registered now are called.
    const std::vector<LanguageCallback> listeners = list_callback;
    for (const LanguageCallback& callback : listeners) callback();
}

void MainManager::SetChangeLanguageCallback(LanguageCallback callback) { list_callback.push_back(std::move(callback)); }

void MainManager::RemoveCallback(const LanguageCallback& callback) {
    auto it = std::find(list_callback.begin(), list_callback.end(), callback);
    if (it != list_callback.end()) list_callback.erase(it);
}

// ---- counters ----------------------------------------------------------------------------------

void MainManager::IncreaseGamePlayedCount() {
    game_played_count = SaturatingAdd(game_played_count, 1);
    if (m_gameData) m_gameData->SetGamePlayedCount(game_played_count);
}

// ---- level progress ----------------------------------------------------------------------------

void MainManager::OnCheckLevelStage(int goldReward) {
    if (!m_gameData) return;
    GameData& data = *m_gameData;
    // The record's stage replaces the shown level once a play has been counted, so a level changed
    // elsewhere is used for the sum below.
    if (data.GetGamePlayedCount() > 0) level = data.GetLevelStage();
    // In single precision, in this order: the gold and the product as floats, divided, times 10.
    const long long stage = std::max(level, 1);
    // The cost of a level grows with its square: at level 3 a reward fills a ninth of what it
    // fills at level 1. The product is taken in long long because the square alone leaves the
    // range of int from level 46341.
    const float product = static_cast<float>(stage * stage * static_cast<long long>(kLevelFillDivisor));
    // The reward adds to what the bar shows, and the excess is dropped: 0.9 plus 0.3 is held at 1,
    // and the next level starts at 0. One call therefore gains at most one level.
    const float fill = Clamp01(GetLevelProgress() + static_cast<float>(goldReward) / product * kLevelFillFactor);
    AdjustBlueLayer(fill);
    if (fill < 1.0f) return;

    // Reported before the increment, so the name carries the level just completed.
    if (Ambrix::IFirebaseAnalytics* a = Analytics()) a->TrackConversion("conversion_complete_lv_" + std::to_string(level));
    level = SaturatingAdd(level, 1);
    data.SetGameLevel(level);
    AdjustBlueLayer(0);
    ShowLevel();
    FlashLevelUp();
    // Equality shows the expedition dialog on reaching that level. A player already at or past it
    // who has not seen the reveal gets it from CheckBonus at a scene start instead.
    if (level == kExpeditionLevel && !data.GetIsPlayedExpeditionAnim()) ShowExpeditionUI();
}

void MainManager::UpdateNewConfigLevel() {
    if (!m_gameData) return;
    if (FishPool* pool = FindService<FishPool>()) pool->SetNewLevel(m_gameData->GetLevelStage());
}

void MainManager::AdjustBlueLayer(float amount) {
    // A copy of the progress for a scene without a bar; GetLevelProgress prefers the bar and falls
    // back on this.
    m_levelFill = Clamp01(amount);
    if (engine::Image* bar = BlueLayer.Get()) bar->SetFillAmount(amount);
    if (engine::Image* bar = BlueLayerHunter.Get()) bar->SetFillAmount(amount);
}

float MainManager::GetLevelProgress() const {
    if (const engine::Image* bar = BlueLayer.Get()) return bar->fillAmount();
    return m_levelFill;
}

void MainManager::FlashLevelUp() {
    engine::Image* flash = LevelUpEffect.Get();
    if (!flash) return;
    engine::Transform& t = flash->transform();
    // Scale and turn are tweens of the transform and the fade is one of the image, so both targets
    // are cleared. A second level-up may interrupt a flash halfway, which is why alpha, scale and
    // rotation are all set back below.
    engine::Tweens::Kill(t);
    engine::Tweens::Kill(flash);
    flash->gameObject().SetActive(true);
    engine::Color c = flash->color();
    c.a = 1;
    flash->SetColor(c);
    t.SetLocalScale({0.5f, 0.5f, 1});
    t.SetLocalRotation(0);
    // Unscaled, so a level reached just before a pause still finishes its flash.
    engine::Tweens::Scale(t, 1.3f, kLevelUpFlashDuration).SetUpdate(true);
    engine::Tweens::LocalRotate(t, kLevelUpFlashTurn, kLevelUpFlashDuration).SetEase(engine::Ease::Linear).SetUpdate(true);
    Ref<engine::Image> ref(flash);
    engine::Tweens::Fade(*flash, 0, kLevelUpFlashDuration).SetEase(engine::Ease::InSine).SetUpdate(true).OnComplete([ref] {
        if (engine::Image* f = ref.Get()) f->gameObject().SetActive(false);
    });
}

// ---- power bar ---------------------------------------------------------------------------------

void MainManager::OnCheckBarPower() {
    const float unit = WeaponTable().laser_percentage_per_unit;
    const std::string key(ToKey(DataFieldId::PowerBar));
    // Written at once (the record copies it at its next save); shown one unit ahead.
    const float stored = engine::PlayerPrefs::GetFloat(key) + unit;
    // With a unit of 0.25 and 0.5 stored, 0.75 is written and 1.0 is shown, so the bar is full,
    // and the laser may arm, one unit before the stored value gets there.
    engine::PlayerPrefs::SetFloat(key, stored);
    AdjustPowerBar(stored + unit);
    CheckLaserArming();
}

void MainManager::CheckLaserArming() {
    // m_powerShown is clamped, so a full bar is exactly 1 however far the amount went over.
    if (m_powerShown < 1.0f || isLaserOn) return;
    // The flag follows the cannon: a laser still firing or returning refuses to arm, and the
    // cannon calls back here once it is idle again.
    GunController* gun = FindService<GunController>();
    if (!gun || !gun->CanArmLaser()) return;
    // Raised before the cannon changes over, so a call back into this method during the change
    // returns at once.
    isLaserOn = true;
    gun->ChangeLaserGun(true);
}

// Clears the stored value, the shown value and the flag together. With the flag left up
// CheckLaserArming would refuse from then on, and with the stored value left the next catch would
// fill the bar again. One laser is counted per call.
void MainManager::ResetBarPower() {
    engine::PlayerPrefs::SetFloat(ToKey(DataFieldId::PowerBar), 0);
    AdjustPowerBar(0);
    isLaserOn = false;
    PlayReport::Run().CountLaser();
}

void MainManager::AdjustPowerBar(float amount) {
    m_powerShown = Clamp01(amount);
    if (engine::Image* bar = EnergyBar.Get()) bar->SetFillAmount(amount);
}

// Returns the stored value, which after a catch is one unit behind the bar.
float MainManager::GetPowerBar() const {
    return engine::PlayerPrefs::GetFloat(ToKey(DataFieldId::PowerBar));
}

// ---- wave backgrounds --------------------------------------------------------------------------

void MainManager::OnChangeStage() {
    PlayReport::Run().CountWave();
    engine::Image* layer = LayerBackground.Get();
    // A wipe still running goes on from its present fill, say 0.4, with the new picture, instead
    // of jumping back to empty.
    const float fromFill = layer ? layer->fillAmount() : 0;
    const engine::Sprite* next = GetNextBackground();
    if (layer) layer->SetSprite(next);

    if (GameObject* sweep = WaveParticle.Get()) {
        // Read before the sweep moves, because the end callback puts the object back here for the
        // next wave.
        const Vector3 home = sweep->transform().position();
        sweep->SetActive(true);
        Ref<GameObject> ref(sweep);
        engine::Tweens::Kill(sweep->transform());
        engine::Tweens::Move(sweep->transform(), kWaveSweepEnd, GameVariables::STAGE_CHANGE_DURATION + kWaveSweepExtra)
            .SetEase(engine::Ease::Linear)
            .OnComplete([ref, home] {
                if (GameObject* s = ref.Get()) {
                    s->transform().SetPosition(home);
                    s->SetActive(false);
                }
            });
    }
    if (!layer) return;
    Ref<engine::Image> wipe(layer);
    Ref<engine::Image> background = MainBackground;
    // The fill tween below is registered under the layer's game object, so that is the target to
    // clear. Two running at once would both write the fill.
    engine::Tweens::Kill(&layer->gameObject());
    engine::Tweens::Float(fromFill, 1, GameVariables::STAGE_CHANGE_DURATION,
                          [wipe](float value) {
                              if (engine::Image* l = wipe.Get()) l->SetFillAmount(value);
                          })
        .SetEase(engine::Ease::Linear)
        .SetTarget(&layer->gameObject())
        .OnComplete([wipe, background] {
            engine::Image* l = wipe.Get();
            if (!l) return;
            // The background takes the new picture while the layer still covers it; emptying the
            // layer first would uncover the old one.
            if (engine::Image* b = background.Get()) b->SetSprite(l->sprite());
            l->SetFillAmount(0);
        });
}

const engine::Sprite* MainManager::GetNextBackground() {
    bg_count += 1;
    // Wraps round to the first picture: if kBackgroundCount were 4, a count of 3 would be followed
    // by 0.
    if (bg_count > kBackgroundCount - 1) bg_count = 0;
    return SpriteAt(BackgroundSprites, static_cast<size_t>(bg_count));
}

// ---- coin regeneration -------------------------------------------------------------------------

void MainManager::OnCheckCoinRegen() {
    SetLabel(CoinRegenText, fmt::format("+{0}", 1));
    if (engine::CanvasGroup* panel = CoinRegenPanel.Get()) {
        engine::Transform& t = panel->transform();
        // The rise belongs to the transform and the fade to the panel, so both are cleared.
        // Setting the position back to RegenPosition keeps an interrupted rise from shifting the
        // next one upwards.
        engine::Tweens::Kill(t);
        engine::Tweens::Kill(panel);
        const Vector3 home = RegenPosition;
        t.SetPosition(home);
        Ref<engine::CanvasGroup> ref(panel);
        engine::Tweens::Move(t, {home.x, home.y + kRegenRise, home.z}, kRegenRiseDuration).OnComplete([ref, home] {
            if (engine::CanvasGroup* p = ref.Get()) p->transform().SetPosition(home);
        });
        // The two fades run one after the other, in and then out, alongside the rise.
        engine::Tweens::NewSequence()
            .Append(engine::Tweens::Fade(*panel, 1, kRegenFadeIn).SetEase(engine::Ease::Linear))
            .Append(engine::Tweens::Fade(*panel, 0, kRegenFadeOut).SetEase(engine::Ease::Linear))
            .SetTarget(panel);
    }
    // Outside the panel test, so the coin is paid even in a scene without the panel. The amount
    // matches the +1 shown.
    UpdateGoldText(1, GoldAccount::kCoinRegen);
}

// ---- start-of-scene check and the expedition reveal --------------------------------------------

void MainManager::CheckBonus() {
    // Raised before any of the three openings below is chosen, so the closing methods of the shop
    // and the other panels do not run the check again.
    isCheckHunter = true;
    // Falls back on the registered record for a call that comes before RunStart has bound one.
    GameData* data = m_gameData ? m_gameData : FindService<GameData>();
    const bool expedition = ExpeditionTable().isExpeditionEnabled == 1;
    if (data && !data->GetIsPlayedExpeditionAnim() && expedition && data->GetLevelStage() > kExpeditionLevel - 1) {
        // This return skips StartStage, so the flag has OnDoneExpeditionAnimation make that call
        // when the reveal ends.
        m_revealAtSceneStart = true;
        DoAnimationExpeditionButton(false);
        return;
    }
    // With a first expedition level owned, the crest animation opens the stage in place of the
    // plain start; the buttons are off and the cannon is enabled meanwhile.
    if (data && data->GetExpeditionLevel(0) > 0 && expedition) {
        DisableAllButton(true);
        if (GunController* gun = FindService<GunController>()) gun->isDisable = false;
        if (HunterCrestAnimation* crest = FindService<HunterCrestAnimation>()) crest->DoAnimation();
        return;
    }
    // The plain start of a stage: fish move, time away pays its coins, the clock runs.
    CallLinked<FishPool>(Links().resumeFishPool);
    StartStage();
}

// Shared by the plain opening and by the end of a reveal that stood in for it, so offline coins
// and the countdown begin once the player can see the stage.
void MainManager::StartStage() {
    if (CoinRegenController* regen = FindService<CoinRegenController>()) regen->CheckOfflineCoin();
    if (HunterCrestAnimation* crest = FindService<HunterCrestAnimation>()) crest->StartCountDown();
}

void MainManager::ShowExpeditionUI() {
    PauseGame();
    SetShown(ExpeditionAnimationUI, true);
    SetShown(BinoscularUI, true);
    SetShown(ExpeditionShadow, true);
}

void MainManager::OnBtnExpedition() {
    SetShown(ExpeditionAnimationUI, false);
    SetShown(ExpeditionShadow, false);
    SetShown(BinoscularUI, false);
    OnOpenExpeditionUI();
}

void MainManager::OnOpenExpeditionUI() {
    GameObject* screen = Create(ExpeditionTemplate, ExpeditionPanel);
    if (!screen) return;
    if (ExpeditionManager* expedition = screen->GetComponentInChildren<ExpeditionManager>()) expedition->ShowUI();
}

// The binoculars stay on screen here, unlike in OnBtnExpedition, because the reveal flies them to
// the button.
void MainManager::OnBtnOKExpedition() {
    SetShown(ExpeditionAnimationUI, false);
    SetShown(ExpeditionShadow, false);
    DoAnimationExpeditionButton(true);
}

// Locks items, buttons and cannon and pauses the game, then starts the reveal after a wait.
// OnDoneExpeditionAnimation is what undoes the lock, so every path from here has to end there.
// Pass true when the dialog has already shown the binoculars and the shadow; false shows them
// first.
void MainManager::DoAnimationExpeditionButton(bool isDialog) {
    if (ItemManager* items = FindService<ItemManager>()) items->OnEnableAllItem(false);
    DisableAllButton(true);
    if (GunController* gun = FindService<GunController>()) gun->isDisable = true;
    PauseGame();
    if (GameObject* gratz = GratzExpedition.Get())
        if (engine::Image* picture = gratz->GetComponent<engine::Image>())
            picture->SetSprite(SpriteAt(GratzExpeditionSprite, GameVariables::IsEnglish() ? 0 : 1));

    // Marked at the start of the reveal and not at its end, so neither CheckBonus nor a level-up
    // asks for it again while it runs.
    if (m_gameData) m_gameData->SetIsPlayedExpeditionAnim(1);
    // The three places are copied before anything moves: RevealButton shifts the button away and
    // needs its proper place to bring it back.
    const Vector3 from = PositionOf(BinoscularUI);
    const Vector3 button = PositionOf(ExpeditionButton);
    const Vector3 image = PositionOf(ExpeditionImage);

    float wait = kRevealDialogWait;
    if (!isDialog) {
        SetShown(BinoscularUI, true);
        SetShown(ExpeditionShadow, true);
        wait = kRevealShadowWait;
    }
    // Every step of the reveal runs on unscaled time: the game is paused throughout.
    engine::Tweens::DelayedCall(wait, GuardedCall([isDialog, from, button, image](MainManager& m) {
                                    if (!isDialog) SetShown(m.ExpeditionShadow, false);
                                    m.RevealButton(from, button, image);
                                }))
        .SetUpdate(true)
        .SetTarget(&gameObject());
}

// Plays the reveal in steps: the binoculars rise and swell, the button slides to its place while
// they shrink to normal size, then the button appears and they fly to its picture. The last step,
// arrive, hands over to OnDoneExpeditionAnimation.
void MainManager::RevealButton(Vector3 from, Vector3 button, Vector3 image) {
    if (GameObject* b = ExpeditionButton.Get()) b->transform().SetPosition({button.x, button.y + kRevealButtonDrop, 0});
    GameObject* binoculars = BinoscularUI.Get();
    auto arrive = GuardedCall([](MainManager& m) {
        SetShown(m.BinoscularUI, false);
        SetShown(m.ExpeditionImage, true);
        SetShown(m.ExpeditionText, true);
        m.OnDoneExpeditionAnimation();
    });
    // With nothing to fly, the button goes straight to its place and the end is called at once;
    // otherwise the game would stay paused and locked.
    if (!binoculars) {
        SetShown(ExpeditionButton, true);
        if (GameObject* b = ExpeditionButton.Get()) b->transform().SetPosition(button);
        arrive();
        return;
    }
    engine::Transform& t = binoculars->transform();
    engine::Tweens::Kill(t);
    auto dropIn = GuardedCall([button, image, arrive](MainManager& m) {
        // Looked up again, because time has passed since the sequence began and the object may
        // have gone.
        GameObject* bino = m.BinoscularUI.Get();
        if (GameObject* b = m.ExpeditionButton.Get())
            engine::Tweens::Move(b->transform(), button, kRevealButtonDuration).SetUpdate(true);
        // Skips the remaining flight but still reaches the end, which releases the lock.
        if (!bino) return arrive();
        engine::Tweens::Scale(bino->transform(), 1.0f, kRevealPulseDuration)
            .SetUpdate(true)
            .OnComplete(m.GuardedCall([image, arrive](MainManager& main) {
                SetShown(main.ExpeditionButton, true);
                GameObject* b = main.BinoscularUI.Get();
                if (!b) return arrive();
                engine::Tweens::Move(b->transform(), image, kRevealFlyDuration)
                    .SetEase(engine::Ease::Linear)
                    .SetUpdate(true)
                    .OnComplete(arrive);
            }));
    });
    engine::Tweens::NewSequence()
        .Append(engine::Tweens::Move(t, {from.x, from.y + kRevealRise, 0}, kRevealRiseDuration).SetEase(engine::Ease::Linear))
        .Append(engine::Tweens::Scale(t, kRevealPulseScale, kRevealPulseDuration))
        .SetUpdate(true)
        .SetTarget(binoculars)
        .OnComplete(dropIn);
}

// Ends the reveal in one of two ways. With an expedition level owned, buttons and items stay off
// and the crest animation takes over; otherwise everything is unlocked, the game resumes and the
// fish move again.
void MainManager::OnDoneExpeditionAnimation() {
    GameData* data = m_gameData ? m_gameData : FindService<GameData>();
    GunController* gun = FindService<GunController>();
    if (data && data->GetExpeditionLevel(0) > 0 && ExpeditionTable().isExpeditionEnabled == 1) {
        if (ItemManager* items = FindService<ItemManager>()) items->OnEnableAllItem(false);
        DisableAllButton(true);
        if (gun) gun->isDisable = false;
        // The crest sequence resumes the game at its end.
        if (HunterCrestAnimation* crest = FindService<HunterCrestAnimation>()) crest->DoAnimation();
    } else {
        DisableAllButton(false);
        if (ItemManager* items = FindService<ItemManager>()) items->OnEnableAllItem(true);
        if (gun) gun->isDisable = false;
        ResumeGame();
        CallLinked<FishPool>(Links().resumeFishPool);
        // A reveal in place of the plain start of the stage starts it now.
        if (m_revealAtSceneStart) StartStage();
    }
    // Lowered on both ways out, so a later reveal that follows a level-up does not start the stage
    // a second time.
    m_revealAtSceneStart = false;
    if (TutorialManager* t = FindService<TutorialManager>(); t && data && data->tutorial_state == 12) t->PlayUpgradeExpedition();
}

void MainManager::CheckExpeditionUI() {
    if (CoinRegenController* regen = FindService<CoinRegenController>()) regen->CheckBonus();
    if (HunterCrestAnimation* crest = FindService<HunterCrestAnimation>()) crest->SetUIReady();
}

// ---- scene exit --------------------------------------------------------------------------------

void MainManager::OnLoadMenuScene() {
    // The flag is static and outlives the scene, so it is lowered before leaving. The date is then
    // set and the record saved before the load is asked for, so the saved record carries the time
    // of leaving.
    GameVariables::IS_LOAD_DIALOG = false;
    outGameTime = DateTime::Now();
    if (m_gameData) m_gameData->SetDateLastPlayed(outGameTime);
    SaveRecord();
    engine::Engine::Current().LoadSceneAsync(kMenuScene);
}

}  // namespace reef
