/*
 * Pays three daily gifts for time spent online: a counter climbs by one each second towards three
 * rising thresholds, holds at each until its gift is claimed, and starts from zero after the daily
 * reset. Update drives it, first the delayed StartUp, then the connectivity poll, the reset clock
 * and the counter. CheckReward turns currentTimer and isClaimed into the waiting gift and the
 * groups on screen. A claim runs through the guard to Pay and then AfterPayment, which has to mark
 * the gift claimed before CheckReward looks again. Save writes the progress to the player record.
 */
#include "rewards/OnlineGiftManager.h"

#include "data/DailyReset.h"
#include "data/FirebaseRemoteConfigManager.h"
#include "data/GameData.h"
#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/app/Settings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "fish/FindService.h"
#include "progression/GameAnalytics.h"
#include "rewards/RedDotChannel.h"
#include "rewards/RewardGuard.h"
#include "sdk/ServiceLocator.h"
#include "sdk/analytics/IFirebaseAnalytics.h"
#include "shell/GameVariables.h"
#include "shell/MainManager.h"
#include "shell/MenuManager.h"
#include "shell/ServiceManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace reef {
namespace {

using engine::GameObject;
using engine::Ref;

// Without the service a default-built table applies; the static object keeps the returned
// reference valid and spares callers a null test.
const OnlineGiftConfig& OnlineTable() {
    static const OnlineGiftConfig none;
    const FirebaseRemoteConfigManager* config = FindService<FirebaseRemoteConfigManager>();
    return config ? config->configOnlineGift : none;
}

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* go = object.Get()) go->SetActive(shown);
}

// Null for a slot past the end as well as for an empty reference, so the scene may fill fewer
// slots than there are gifts.
template <class T>
T* At(const std::vector<Ref<T>>& list, size_t i) {
    return i < list.size() ? list[i].Get() : nullptr;
}

}  // namespace

OnlineGiftManager::OnlineGiftManager() = default;
OnlineGiftManager::~OnlineGiftManager() = default;

// The fraction is dropped, so 5.9 gives 5; -1, 24 and NaN give the default. The range is tested
// before the cast, since converting NaN or infinity to int is undefined.
int OnlineGiftManager::ResetHourOf(float configured) {
    if (std::isfinite(configured) && configured >= 0 && configured < 24) return static_cast<int>(configured);
    // 24 (or anything past it) would name an hour that never comes, and the gifts would never reset.
    engine::Log::Error("online_gift_config: gift_reset_time {} is not an hour of the day (0 to 23); using {}",
                       configured, kDefaultResetHour);
    return kDefaultResetHour;
}

// Hours are left out and a negative wait reads as zero: 125 gives "02:05", and so does 3725.
std::string OnlineGiftManager::FormatCountDown(int seconds) {
    seconds = std::max(seconds, 0);
    return fmt::format("{:02}:{:02}", (seconds / 60) % 60, seconds % 60);
}

std::string OnlineGiftManager::FormatClock(int seconds) {
    seconds = std::max(seconds, 0);
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, (seconds / 60) % 60, seconds % 60);
}

void OnlineGiftManager::Awake() {
    ServiceManager::AddService<OnlineGiftManager>(this);
    m_registered = true;
}

bool OnlineGiftManager::InMenu() const { return ServiceManager::ServiceAvailable<MenuManager>(); }

bool OnlineGiftManager::IsDialogOpen() const {
    GameObject* dialog = Dialog.Get();
    return dialog && dialog->activeSelf();
}

void OnlineGiftManager::Update() {
    // Real time keeps the start delay, the poll and the reset clock going while the time scale is
    // 0; only the counter at the end uses game time.
    const float real = engine::Time::unscaledDeltaTime();
    if (!m_running) {
        if (m_off) return;
        m_startWait -= real;
        if (m_startWait <= 0) StartUp();
        return;
    }
    // Connectivity, every kPollPeriod seconds of real time.
    m_pollWait -= real;
    if (m_pollWait <= 0) {
        m_pollWait += kPollPeriod;
        CheckInternet();
    }
    // The next-reset clock, every real second unless held.
    m_resetWait -= real;
    if (m_resetWait <= 0) {
        m_resetWait += 1;
        // Held while the award panel is open, so a daily reset cannot clear the gift the player is
        // about to take.
        if (!isPauseCountDown) CountDownNextReset();
    }
    // The online counter, on game time: nothing counts offline, while a gift waits or paused.
    if (currentTimer >= totalAmount) return;
    if (!isOnline || isWaitGift) {
        m_countWait = 1;
        return;
    }
    m_countWait -= engine::Time::deltaTime();
    if (m_countWait > 0) return;
    m_countWait += 1;
    TimeCount();
}

// The order matters: the stored progress is read first, then a due reset may wipe it, and only
// then are the pictures drawn from the result. Without GameData there is nothing to read and the
// members keep their starting values.
void OnlineGiftManager::StartUp() {
    m_gameData = FindService<GameData>();
    const OnlineGiftConfig& table = OnlineTable();
    // 1.
    if (table.gift_enabled == 0) {
        // Stops Update from trying again, and lets Save still stamp the date.
        m_off = true;
        SetShown(OnlineGiftButton, false);
        return;
    }
    m_running = true;
    m_guard = std::make_unique<RewardGuard>(true);
    // 2.
    SetShown(OnlineGiftButton, InMenu());
    // 4. A stored claim array of another length is read as three flags, missing ones unclaimed.
    resetTime = ResetHourOf(table.gift_reset_time);
    if (m_gameData) {
        currentTimer = std::clamp(m_gameData->GetOnlineGiftTime(), 0, totalAmount);
        const std::vector<int>& stored = m_gameData->GetOnlineClaimedTimes();
        for (int i = 0; i < kGiftCount; ++i) isClaimed[i] = i < static_cast<int>(stored.size()) && stored[i] != 0;
        lastOnlineTime = m_gameData->GetLastOnlineDate();
    }
    // 5.
    const DateTime now = DateTime::Now();
    // Comes after the loading, because OnResetDate clears the timer and claims just read; the
    // other way round, the old day's values would be loaded over the reset.
    if (IsDailyResetDue(lastOnlineTime, now, resetTime)) OnResetDate();
    // A clock behind the stored date does not win: with the 10th stored and the 8th on the clock,
    // the 10th stays the latest moment seen.
    m_latestSeen = std::max(lastOnlineTime, now);
    m_nextReset = NextResetBoundary(m_latestSeen, resetTime);
    // 6.
    OnReset();
    for (int i = 0; i < kGiftCount; ++i)
        if (isClaimed[i]) SetUI(i + 1);
    // 3. The first connectivity check comes right after.
    m_pollWait = kFirstPoll;
    m_countWait = 1;
    CountDownNextReset();
}

void OnlineGiftManager::CheckInternet() {
    // Both the device's network state and the "online" setting must allow it; the setting defaults
    // to true.
    const bool reachable =
        engine::Application::internetReachability() != engine::NetworkReachability::NotReachable &&
        engine::Settings::Get<bool>("online", true);
    if (reachable) {
        // Set before the call, since CheckReward returns at once while isOnline is false.
        isOnline = true;
        SetShown(OfflineText, false);
        CheckReward(0);
    } else {
        // isWaitGift is left as it is, so a gift that was due shows up again at the first poll
        // that finds a connection.
        isOnline = false;
        SetClaimInteractable(false);
        SetShown(OfflineText, true);
        ShowGroups(false, false, false);
    }
}

void OnlineGiftManager::ShowGroups(bool claim, bool countDown, bool allClaimed) {
    SetShown(ClaimGroup, claim);
    SetShown(CountDownGroup, countDown);
    SetShown(AllClaimedGroup, allClaimed);
}

void OnlineGiftManager::SetClaimInteractable(bool value) {
    if (engine::Button* button = ClaimButton.Get()) button->SetInteractable(value);
}

// The target follows from the claims, not from the timer: with only the first gift claimed it is
// the second threshold. While a gift waits, the timer stands on its threshold and the text reads
// "00:00".
void OnlineGiftManager::ShowTimeToNext() {
    int next = kThresholds[0];
    if (isClaimed[1]) next = kThresholds[2];
    else if (isClaimed[0]) next = kThresholds[1];
    if (engine::Text* text = CountDownText.Get()) text->SetText(FormatCountDown(next - currentTimer));
}

void OnlineGiftManager::TimeCount() {
    currentTimer += 1;
    ShowTimeToNext();
    if (IsDialogOpen())
        if (engine::Image* bar = ProgressBar.Get()) bar->SetFillAmount(static_cast<float>(currentTimer) / totalAmount);
    // Checked at every count, not only with the dialog open, so the red dot lights as a gift
    // becomes due and the count holds there at once.
    CheckReward(1);
}

// Tests the thresholds from the highest down, so the furthest one reached decides. currentIndex
// becomes that gift's 1-based number, or 0 before the first. isWaitGift is only raised here;
// AfterPayment and OnResetDate lower it.
void OnlineGiftManager::CheckReward(int) {
    if (!isOnline || !m_running) return;
    const int t = currentTimer;
    int due = 0;  // the gift becoming due, 1-based
    if (t >= kThresholds[2]) {
        currentIndex = 3;
        // The last gift is taken, so the full bar and the all-claimed group stay until the reset.
        if (isClaimed[2]) {
            SetUI(3);
            SetClaimInteractable(false);
            ShowGroups(false, false, true);
            if (engine::Image* bar = ProgressBar.Get()) bar->SetFillAmount(1);
        } else {
            SetUI(2);
            due = 3;
        }
    } else if (t >= kThresholds[1]) {
        currentIndex = 2;
        if (isClaimed[1]) {
            SetUI(2);
            ShowGroups(false, true, false);
        } else {
            SetUI(1);
            due = 2;
        }
    } else if (t >= kThresholds[0]) {
        currentIndex = 1;
        if (isClaimed[0]) {
            SetUI(1);
            ShowGroups(false, true, false);
        } else {
            due = 1;
        }
    } else {
        currentIndex = 0;
        ShowGroups(false, true, false);
        SetClaimInteractable(false);
    }
    if (due > 0) {
        const int threshold = kThresholds[due - 1];
        // The counter goes back to the threshold if it ran past it, so the wait for the next gift
        // starts from there.
        currentTimer = threshold;
        isWaitGift = true;
        if (engine::Image* bar = ProgressBar.Get()) bar->SetFillAmount(static_cast<float>(threshold) / totalAmount);
        ShowGroups(true, false, false);
        SetClaimInteractable(true);
    }
    ShowTimeToNext();
    if (InMenu()) {
        // The red dot tells of a waiting gift even when the visit's popup went to another.
        if (isWaitGift) {
            RedDotChannel::Online().Raise(true);
            CheckOpenGiftOnline();
        }
    } else if (GameObject* button = OnlineGiftButton.Get()) {
        const bool shown = isWaitGift;
        // Checks repeat at each poll, so only the change from hidden to shown starts the endless
        // pulse; otherwise it would jump back to its first size each time.
        if (shown && !button->activeSelf()) {
            button->SetActive(true);
            engine::Tweens::Kill(button->transform());
            button->transform().SetLocalScale({0.6f, 0.6f, 1});
            engine::Tweens::NewSequence()
                .Append(engine::Tweens::Scale(button->transform(), 0.7f, 1.0f).SetEase(engine::Ease::Linear))
                .Append(engine::Tweens::Scale(button->transform(), 0.6f, 0.7f).SetEase(engine::Ease::Linear))
                .SetLoops(-1)
                .SetTarget(button);
        } else if (!shown) {
            engine::Tweens::Kill(button->transform());
            button->SetActive(false);
        }
    }
}

// The index counts gifts from the first: 2 marks the first and second as taken. Nothing is
// unmarked here, which is OnReset's part, and a caller with a due gift must enable the claim
// button again afterwards.
void OnlineGiftManager::SetUI(int index) {
    SetClaimInteractable(false);
    for (int i = 0; i < index && i < kGiftCount; ++i) {
        if (engine::Image* picture = At(GiftPictures, i)) picture->SetGrey(true);
        if (engine::Image* reward = At(RewardImages, i)) reward->SetGrey(true);
        if (GameObject* tick = At(Ticks, i)) tick->SetActive(true);
        if (GameObject* stamp = At(Stamps, i)) stamp->SetActive(true);
    }
}

void OnlineGiftManager::OnReset() {
    for (int i = 0; i < kGiftCount; ++i) {
        if (engine::Image* picture = At(GiftPictures, i)) picture->SetGrey(false);
        if (engine::Image* reward = At(RewardImages, i)) reward->SetGrey(false);
        if (GameObject* tick = At(Ticks, i)) tick->SetActive(false);
        if (GameObject* stamp = At(Stamps, i)) stamp->SetActive(false);
    }
}

// ---- the dialog --------------------------------------------------------------------------------

void OnlineGiftManager::OnOpenOnlineGiftDialog() {
    if (!m_running) return;
    if (!InMenu())
        if (MainManager* main = FindService<MainManager>()) main->PauseGame();
    CheckReward(0);
    SetShown(DialogShadow, true);
    GameObject* dialog = Dialog.Get();
    if (!dialog) return;
    if (engine::Image* bar = ProgressBar.Get()) bar->SetFillAmount(static_cast<float>(currentTimer) / totalAmount);
    // Stops a closing animation still under way, whose last step would hide the dialog again.
    engine::Tweens::Kill(dialog->transform());
    dialog->transform().SetLocalScale({0.1f, 0.1f, 1});
    dialog->SetActive(true);
    engine::Tweens::Scale(dialog->transform(), 0.95f, 0.2f).SetEase(engine::Ease::OutElastic).SetUpdate(true);
}

void OnlineGiftManager::CheckOpenGiftOnline() {
    if (!m_running || CheckFirstTime || IsDialogOpen() || !isWaitGift) return;
    MenuManager* menu = FindService<MenuManager>();
    if (menu && (menu->isGiftDialogShow || menu->PopupTaken())) return;
    // Set before the dialog opens: opening calls CheckReward, which comes back here, and this flag
    // ends the loop. The returns above leave it unset, so a popup blocked by another one is tried
    // again at a later check.
    CheckFirstTime = true;
    RedDotChannel::Online().Raise(true);
    // Before the tutorial is done the visit's one popup is used up without opening, and the red
    // dot alone tells of the gift.
    const bool tutorialDone = m_gameData && m_gameData->GetIsDoneTutorial();
    if (tutorialDone) OnOpenOnlineGiftDialog();
}

// Pays nothing yet; it opens the award panel with only the waiting gift's group showing, so
// currentIndex 2 shows RewardGroups[1].
void OnlineGiftManager::OnClickClaimButton() {
    if (!isWaitGift || currentIndex < 1) return;
    GameObject* panel = AwardPanel.Get();
    if (!panel) return;
    for (int i = 0; i < static_cast<int>(RewardGroups.size()); ++i)
        if (GameObject* group = RewardGroups[i].Get()) group->SetActive(i == currentIndex - 1);
    engine::Tweens::Kill(panel->transform());
    panel->transform().SetLocalScale({0.1f, 0.1f, 1});
    panel->SetActive(true);
    engine::Tweens::Scale(panel->transform(), 1.0f, 0.2f).SetEase(engine::Ease::OutElastic).SetUpdate(true);
    isPauseCountDown = true;
}

// The index runs from 1 to kGiftCount and both callers check it, since 0 would read before the
// start of kRewards. Gift 1 is gold, 2 is shells and 3 is item 0. Marking the gift as claimed and
// saving are left to AfterPayment, so each call here must be followed by it.
void OnlineGiftManager::Pay(int index, bool doubled) {
    const int k = doubled ? 2 : 1;
    const int amount = kRewards[index - 1] * k;
    const std::string level = m_gameData ? std::to_string(m_gameData->GetLevelStage()) : "1";
    auto a = GameAnalytics();
    MenuManager* menu = FindService<MenuManager>();
    MainManager* main = FindService<MainManager>();
    if (!m_gameData) return;
    switch (index) {
        case 1:
            m_gameData->AddMoreGold(amount);
            if (a) {
                if (doubled) a->TrackConversion("conversion_watch_ad_hard_currency");
                a->TrackEventSoftCurrency("dialog_online_gift", "reward_coin", "", "source_coin", amount,
                                          doubled ? "coin_by_online_gift_ads" : "coin_by_online_gift", level);
            }
            if (main) main->SetGoldTotal();
            if (menu) menu->OnMoveText(amount);
            else if (main) main->OnMoveText(amount);
            break;
        case 2:
            m_gameData->AddMoreShell(amount);
            if (a) {
                if (doubled) a->TrackConversion("conversion_watch_ad_hard_currency");
                a->TrackEventSoftCurrency("dialog_online_gift", "reward_shell", "", "source_shell", amount,
                                          doubled ? "shell_by_online_gift_ads" : "shell_by_online_gift", level);
            }
            if (main) main->SetShellTotal();
            if (menu) menu->OnMoveTextShell(amount);
            else if (main) main->OnMoveTextShell(amount);
            break;
        default:
            m_gameData->AddMoreItem(0, amount);
            if (a) {
                if (doubled) a->TrackConversion("conversion_watch_ad_items");
                a->TrackEventItem("dialog_online_gift", "item_rewarded", "", "source_item", "fire_bomb", amount,
                                  doubled ? "booster_by_online_gift_ads" : "booster_by_online_gift", 0);
            }
            if (menu) menu->OnMoveTextBomb(amount);
            else if (main) main->OnMoveTextBomb(amount);
            break;
    }
}

void OnlineGiftManager::OnClickMiniClaim() {
    // Only a gift that is due and not yet claimed pays.
    if (!isOnline || !isWaitGift || currentIndex < 1 || currentIndex > kGiftCount || isClaimed[currentIndex - 1]) return;
    if (!m_guard) return;
    // The callback holds a Ref and not this, so one that arrives after the component is gone does
    // nothing. The index passed to Pay is fixed at the click.
    Ref<OnlineGiftManager> self(this);
    const int index = currentIndex;
    m_guard->Claim([self, index] {
        OnlineGiftManager* me = self.Get();
        if (!me) return;
        if (auto a = GameAnalytics()) a->TrackConversion("conversion_open_dialog_online_gift", "open_dialog_online_gift");
        me->Pay(index, false);
        me->AfterPayment();
        // After a plain claim in the game scene the dialog stays for a further claimable gift.
        if (!me->InMenu() && !me->isWaitGift) me->OnCloseDialog();
    });
}

void OnlineGiftManager::OnClickVideoReward() {
    if (!isOnline || !isWaitGift || currentIndex < 1 || currentIndex > kGiftCount || isClaimed[currentIndex - 1]) return;
    // Asked before anything else happens, so a press the guard would refuse neither sets the flag
    // nor is tracked as a watched advertisement.
    if (!m_guard || !m_guard->CanClaim()) return;
    GameVariables::IS_LOAD_SHOP = true;
    if (auto a = GameAnalytics()) a->TrackConversion("conversion_watch_rewarded_ad_online_gift", "watch_rewarded_ad_online_gift");
    Ref<OnlineGiftManager> self(this);
    m_guard->ClaimWithAd(
        RewardGuard::AdPolicyShow("dialog_online_gift", "Watch_online_gift"),
        [self] {
            if (OnlineGiftManager* me = self.Get()) me->OnSuccessWatchVideo();
        },
        [self] {
            if (OnlineGiftManager* me = self.Get()) me->OnFailWatchVideo();
        });
}

void OnlineGiftManager::OnSuccessWatchVideo() {
    if (InMenu()) engine::Time::SetTimeScale(1);
    // Read anew and not taken from the click, so it is checked again: after a reset currentIndex
    // is 0 and nothing is paid.
    if (currentIndex < 1 || currentIndex > kGiftCount) return;
    Pay(currentIndex, true);
    AfterPayment();
    if (!InMenu()) OnCloseDialog();
}

void OnlineGiftManager::OnFailWatchVideo() {
    // The advertisement stopped the clock; in the menu nobody else starts it again. The award
    // panel stays open for another try.
    if (InMenu()) engine::Time::SetTimeScale(1);
}

void OnlineGiftManager::AfterPayment() {
    CloseAwardPanel();
    // The waiting flag and the claim are settled before CheckReward runs; in the other order it
    // would find the same gift due again and offer it twice.
    isWaitGift = false;
    if (currentIndex >= 1 && currentIndex <= kGiftCount) isClaimed[currentIndex - 1] = 1;
    // CheckReward does nothing offline, so the count-down is put up here first; after the third
    // gift CheckReward replaces it with the all-claimed group.
    ShowGroups(false, true, false);
    CheckReward(0);
    RedDotChannel::Online().Raise(false);
    // What was paid is stored at once.
    Save();
}

void OnlineGiftManager::CloseAwardPanel() {
    GameObject* panel = AwardPanel.Get();
    if (!panel) {
        isPauseCountDown = false;
        return;
    }
    Ref<OnlineGiftManager> self(this);
    engine::Tweens::Kill(panel->transform());
    engine::Tweens::Scale(panel->transform(), 0.1f, 0.1f).SetEase(engine::Ease::InSine).SetUpdate(true).OnComplete([self] {
        OnlineGiftManager* me = self.Get();
        if (!me) return;
        SetShown(me->AwardPanel, false);
        me->isPauseCountDown = false;
    });
}

void OnlineGiftManager::OnCloseDialog() {
    GameObject* dialog = Dialog.Get();
    Ref<OnlineGiftManager> self(this);
    // Shared by both ways out, so the game resumes and the flag is cleared even when there is no
    // dialog to animate.
    auto finish = [self] {
        OnlineGiftManager* me = self.Get();
        if (!me) return;
        SetShown(me->Dialog, false);
        SetShown(me->AwardPanel, false);
        me->isPauseCountDown = false;
        if (!me->InMenu())
            if (MainManager* main = FindService<MainManager>()) main->ResumeGame();
        GameVariables::IS_LOAD_SHOP = false;
        SetShown(me->DialogShadow, false);
    };
    if (!dialog) {
        finish();
        return;
    }
    engine::Tweens::Kill(dialog->transform());
    engine::Tweens::Scale(dialog->transform(), 0.1f, 0.1f).SetEase(engine::Ease::InSine).SetUpdate(true).OnComplete(finish);
}

// ---- the day -----------------------------------------------------------------------------------

int OnlineGiftManager::SecondsToNextReset() const {
    const std::int64_t left = (m_nextReset - DateTime::Now()).count();
    // With the clock moved back, the next reset, reckoned from the latest moment seen, can be more
    // than a day off; the display stops at 86400, "24:00:00".
    return static_cast<int>(std::clamp<std::int64_t>(left, 0, 86400));
}

void OnlineGiftManager::CountDownNextReset() {
    const DateTime now = DateTime::Now();
    // Only time past the latest moment seen counts, so moving the clock back and forward again
    // never resets the day's gifts.
    if (now > m_latestSeen) {
        // With a reset hour of 5, going from 04:59 to 05:01 resets the gifts. Going back to 03:00
        // changes nothing, and going on to 06:00 is measured from 05:01, so no second reset comes.
        if (IsDailyResetDue(m_latestSeen, now, resetTime)) OnResetDate();
        m_latestSeen = now;
    }
    m_nextReset = NextResetBoundary(m_latestSeen, resetTime);
    const std::string text = FormatClock(SecondsToNextReset());
    if (engine::Text* next = NextResetText.Get()) next->SetText(text);
    if (engine::Text* all = AllClaimedText.Get()) all->SetText(text);
}

// A gift that was due but not claimed is lost with the day. The record is changed here, but
// SaveData waits for the next Save.
void OnlineGiftManager::OnResetDate() {
    isClaimed.fill(0);
    isWaitGift = false;
    if (engine::Image* bar = ProgressBar.Get()) bar->SetFillAmount(0);
    currentTimer = 0;
    currentIndex = 0;
    if (m_gameData) {
        m_gameData->SetOnlineGiftTime(0);
        m_gameData->SetOnlineClaimedTimes({0, 0, 0});
    }
    SetClaimInteractable(false);
    ShowGroups(false, true, false);
    OnReset();
    RedDotChannel::Online().Raise(false);
}

// ---- saving ------------------------------------------------------------------------------------

void OnlineGiftManager::Save() {
    // Before the delayed start nothing was read: stamping the date now would hide a due reset.
    if (!m_running && !m_off) return;
    if (!m_gameData) m_gameData = FindService<GameData>();
    if (!m_gameData) return;
    // Never stamped earlier than a date already seen: a clock moved back would otherwise plant
    // a reset boundary between the stamp and the true date.
    m_latestSeen = std::max({m_latestSeen, m_gameData->GetLastOnlineDate(), DateTime::Now()});
    m_gameData->SetOnlineDate(m_latestSeen);
    // With the gifts switched off only the date is stored: the timer and claims were never read,
    // and writing them would overwrite the record with starting values.
    if (m_running) {
        m_gameData->SetOnlineGiftTime(currentTimer);
        m_gameData->SaveOnlineCountTime();
        m_gameData->SetOnlineClaimedTimes({isClaimed.begin(), isClaimed.end()});
    }
    m_gameData->SaveData();
}

void OnlineGiftManager::OnApplicationPause(bool) { Save(); }
void OnlineGiftManager::OnApplicationQuit() { Save(); }

void OnlineGiftManager::OnDestroy() {
    Save();
    if (m_guard) m_guard->Close();
    if (GameObject* button = OnlineGiftButton.Get()) engine::Tweens::Kill(button->transform());
    if (m_registered) ServiceManager::RemoveService<OnlineGiftManager>(this);
    m_registered = false;
}

}  // namespace reef
