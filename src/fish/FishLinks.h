#pragma once
// How the fish, the fish pool and the marlin reach the rest of the game scene: the scene
// controller, the cannon, the task list, the floating texts, the stage clock, the tutorial, the
// VIP helper, the ad policy, the sound component and the analytics tallies.
//
// Each hook is a plain function that whoever owns the far side fills in once (usually the
// component's own source, or the scene builder). A filled hook looks its component up itself
// (through the ServiceManager, each call) and does nothing when the component is absent. An
// empty hook is skipped, and a hook that answers a value then gives the neutral value written
// beside it, so a field can run with any subset of the scene present (tests, benchmarks).
//
// Defaults() fills the analytics hooks (the shared locator's IFirebaseAnalytics); every other
// hook starts empty. Main-thread only.

#include "engine/core/Math.h"

#include <functional>
#include <optional>
#include <string>

namespace reef {

struct FishLinks {
    // ---- scene controller (MainManager) ------------------------------------------------------
    /// UpdateGoldText(amount): credits gold to the record and the display.
    std::function<void(int)> updateGoldText;
    /// GetGoldFlyPosition(): where caught fish fly; none while the controller is absent. Empty
    /// or none: the fish stays where it was caught.
    std::function<std::optional<engine::Vector3>()> goldFlyPosition;
    /// OnCheckLevelStage(goldReward): advances the level bar.
    std::function<void(int)> onCheckLevelStage;
    /// OnCheckBarPower(): one catch into the laser power bar.
    std::function<void()> onCheckBarPower;
    /// OnChangeStage(): the background wipe of a wave change.
    std::function<void()> onChangeStage;
    /// DisableAllButton(isDisable).
    std::function<void(bool)> disableAllButton;
    /// OnWaveUI(): the wave reward.
    std::function<void()> onWaveUI;
    /// UpdateSharkCount(count) and OnBonusSharkUI(): the lucky wheel.
    std::function<void(int)> updateSharkCount;
    std::function<void()> onBonusSharkUI;
    /// UpdateMermaidCount(count) and OnBonusMermaidUI(): the treasure pick.
    std::function<void(int)> updateMermaidCount;
    std::function<void()> onBonusMermaidUI;
    /// OnBonusMarlinUI(): the golden time.
    std::function<void()> onBonusMarlinUI;
    /// isPlayMarlin: a golden time runs. Empty: false.
    std::function<bool()> isPlayMarlin;

    // ---- cannon (GunController) --------------------------------------------------------------
    /// gunDamage: the damage a bullet hit rolls with. Empty: 0.
    std::function<float()> gunDamage;
    /// isHaveBonus: the golden-time bonus mode that doubles gold. Empty: false.
    std::function<bool()> isHaveBonus;
    /// Sets isDisable (firing blocked).
    std::function<void(bool)> setGunDisabled;

    // ---- other components --------------------------------------------------------------------
    /// TaskManager::UpdateCountTask(taskId): one event of a task.
    std::function<void(int)> updateCountTask;
    /// TextController::SetPosition(position, gold): the floating amount over a catch.
    std::function<void(engine::Vector3, int)> showCatchGold;
    /// SoundManager::PlaySound(name).
    std::function<void(const std::string&)> playSound;
    /// HunterCrestAnimation::StartCountDown() / StopCountDown(): the stage clock.
    std::function<void()> startCountDown;
    std::function<void()> stopCountDown;
    /// TutorialManager::PopupCoin(): the end of the tutorial wave.
    std::function<void()> popupCoin;
    /// VipMemberManager::FishMultiplier(). Empty: 2 for a record with isHaveVip, else 1.
    std::function<int()> fishMultiplier;
    /// AdmobManager::ShowInterstitial(placement, closed, error): shows an interstitial and
    /// calls `closed` or `error` afterwards. Empty: the flow goes on at once, as on an error.
    std::function<void(const std::string&, std::function<void()>, std::function<void()>)> showInterstitial;

    // ---- analytics tallies (IFirebaseAnalytics) ----------------------------------------------
    /// UpdateFishValue(kind, gold) and UpdateFishCount(kind, count).
    std::function<void(int, int)> updateFishValue;
    std::function<void(int, int)> updateFishCount;

    /// The analytics hooks over the shared locator's IFirebaseAnalytics (resolved each call;
    /// nothing is reported while none is provided); all other hooks empty.
    static FishLinks Defaults();
};

/// The process-wide hooks (initially FishLinks::Defaults()).
FishLinks& Links();

}  // namespace reef
