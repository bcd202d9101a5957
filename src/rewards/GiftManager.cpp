/*
 * Runs a chain of gold gifts, each paid after a rewarded advertisement, with a small gift without
 * one at the chain's start and a count-down that closes the offer for a while. ShowDialogGift
 * reads the record, builds the chain and shows either the offer or the count-down. Claims pass
 * through the guard to PayGold, then move gift_index on or start the count-down, which Update
 * ticks until OnDoneCountDown reopens the offer. GameData holds the index and the time left
 * together with the moment they were written, so time spent away counts too.
 */
#include "rewards/GiftManager.h"

#include "data/Saturating.h"
#include "data/ClockSpan.h"
#include "data/FirebaseRemoteConfigManager.h"
#include "data/GameData.h"
#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/ColorTweens.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "fish/FindService.h"
#include "progression/GameAnalytics.h"
#include "rewards/RedDotChannel.h"
#include "rewards/RewardGuard.h"
#include "sdk/ServiceLocator.h"
#include "sdk/analytics/IFirebaseAnalytics.h"
#include "shell/GameVariables.h"
#include "shell/MenuManager.h"
#include "shell/ServiceManager.h"
#include "shell/SoundManager.h"

#include <fmt/format.h>

#include <algorithm>

namespace reef {
namespace {

using engine::GameObject;
using engine::Ref;

// Without the config service a default table is returned, so callers can read fields without a
// null check. Being static, it outlives the returned reference.
const GiftConfig& GiftTable() {
    static const GiftConfig none;
    const FirebaseRemoteConfigManager* config = FindService<FirebaseRemoteConfigManager>();
    return config ? config->configGift : none;
}

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* go = object.Get()) go->SetActive(shown);
}

}  // namespace

GiftManager::GiftManager() = default;
GiftManager::~GiftManager() = default;

// Minutes and seconds with two digits each: 754 gives 12:34, and a negative value gives 00:00.
std::string GiftManager::FormatTime(int seconds) {
    if (seconds < 0) seconds = 0;
    return fmt::format("{:02}:{:02}", (seconds / 60) % 60, seconds % 60);
}

void GiftManager::Awake() {
    ServiceManager::AddService<GiftManager>(this);
    m_registered = true;
}

void GiftManager::Start() {
    m_gameData = FindService<GameData>();
    if (m_gameData) gift_count = m_gameData->GetGiftCount();
    // The red dot stays down only while a count-down is pending and a gift has already been
    // claimed.
    if (!(CheckGiftTime() > 0 && gift_count > 0)) RedDotChannel::Gift().Raise(true);
}

// Works out the seconds left and writes them back with the present moment, so each stretch of
// elapsed time is taken off once. With 500 left after one call, a call 50 s later measures only
// those 50 s and gives 450. Without GameData, or with nothing stored, it returns 0. It changes the
// record but does not call SaveData.
int GiftManager::CheckGiftTime() {
    if (!m_gameData) m_gameData = FindService<GameData>();
    if (!m_gameData) return 0;
    const int stored = m_gameData->GetGiftTimeLeft();
    if (stored <= 0) {
        timeLeft = 0;
        return 0;
    }
    const DateTime now = DateTime::Now();
    const std::optional<std::int64_t> elapsed = ElapsedSince(m_gameData->GetGiftSavedTime(), now);
    // Saved "never": there is no count-down to finish. A stored value beyond the count-down's
    // length (an old record's 9000) is read as the full length.
    std::int64_t left = elapsed ? std::min<std::int64_t>(stored, kCountDownTime) - *elapsed : 0;
    if (left < 0) left = 0;
    m_gameData->SetGiftSavedTime(now);
    m_gameData->SetGiftTimeLeft(static_cast<int>(left));
    return static_cast<int>(left);
}

// ---- the dialog --------------------------------------------------------------------------------

bool GiftManager::IsDialogOpen() const {
    GameObject* dialog = Dialog.Get();
    return dialog && dialog->activeSelf();
}

// Takes over each positive config value and keeps the earlier default for the others. Step i pays
// start + per-step * i: a start of 100 and a step of 50 over three gifts give 100, 150, 200. It
// also sets limit_reward_count, so it must run before gift_index is checked against that limit.
void GiftManager::RebuildChain() {
    const GiftConfig& table = GiftTable();
    int length = default_gift_number;
    if (table.gift_number > 0) {
        length = table.gift_number;
        default_gift_number = length;
    }
    if (table.starting_gold > 0) default_starting_gold = table.starting_gold;
    if (table.gift_gold_per_time > 0) default_gift_per_time = table.gift_gold_per_time;
    goldReward.clear();
    for (int i = 0; i < length; ++i) goldReward.push_back(default_starting_gold + default_gift_per_time * i);
    if (table.gift_small_gold > 0) smallGoldAmount = table.gift_small_gold;
    if (engine::Text* small = SmallGiftAmountText.Get()) small->SetText(fmt::format("<sprite index=0>{}", smallGoldAmount));
    limit_reward_count = length;
}

void GiftManager::ShowAmount() {
    for (size_t i = 0; i < ChainTexts.size(); ++i) {
        engine::Text* step = ChainTexts[i].Get();
        if (!step) continue;
        // Labels beyond the end of the chain are hidden, so the scene may hold more of them than
        // the config asks for.
        const bool exists = i < goldReward.size();
        step->gameObject().SetActive(exists);
        if (!exists) continue;
        step->SetText(std::to_string(goldReward[i]));
        const int at = static_cast<int>(i);
        // The current step is highlighted, earlier steps are dimmed and later ones are white.
        step->SetColor(at == gift_index ? engine::Color::Hex(0xffe27a)
                                        : (at < gift_index ? engine::Color{0.6f, 0.65f, 0.7f, 1} : engine::Color::White()));
    }
    // Guards the lookup below, for example when the chain has not been built and goldReward is
    // empty.
    if (gift_index < 0 || gift_index >= static_cast<int>(goldReward.size())) return;
    if (engine::Text* amount = GiftAmountText.Get()) amount->SetText(fmt::format("<sprite index=0>{}", goldReward[gift_index]));
}

void GiftManager::SetClaimEnabled(bool enabled) {
    if (engine::Button* button = ClaimButton.Get()) {
        button->SetInteractable(enabled);
        if (engine::Image* image = button->GetComponent<engine::Image>()) image->SetGrey(!enabled);
    }
}

void GiftManager::ShowDialogGift() {
    GameObject* dialog = Dialog.Get();
    if (dialog) {
        // Stops a closing tween of CloseDialogGift that may still be running on this transform, so
        // it does not work against the opening.
        engine::Tweens::Kill(dialog->transform());
        dialog->transform().SetLocalScale({kClosedScale, kClosedScale, 1});
        dialog->SetActive(true);
        engine::Tweens::Scale(dialog->transform(), kOpenScale, kOpenDuration).SetEase(engine::Ease::OutElastic).SetUpdate(true);
    }
    // Each opening gets a guard of its own; CloseDialogGift closes it again.
    m_guard = std::make_unique<RewardGuard>(true);
    // 1.
    if (!m_gameData) m_gameData = FindService<GameData>();
    if (m_gameData) {
        gift_index = m_gameData->GetGiftIndex();
        gift_count = m_gameData->GetGiftCount();
    }
    defaultCountDownTime = kCountDownTime;
    // 2, 3.
    RebuildChain();
    // Only now is the limit known. A stored index that no longer fits, say 5 after the chain was
    // shortened to 3 gifts, starts again at 0.
    if (gift_index >= limit_reward_count || gift_index < 0) gift_index = 0;
    // 4.
    ShowAmount();
    if (engine::Image* picture = GiftImage.Get()) {
        const size_t which = GameVariables::IsEnglish() ? 0 : 1;
        if (which < GiftSprites.size() && GiftSprites[which]) {
            picture->SetSprite(GiftSprites[which]);
            picture->SetNativeSize();
        }
    }
    // 5.
    SetShown(PromotionGroup, gift_index + 1 != limit_reward_count);
    // 6, 7.
    const int left = CheckGiftTime();
    if (left > 0 && gift_count > 0) {
        // A pending count-down ends the old chain. StartCountDown below writes this 0 into the
        // record through OnSaveGame.
        gift_index = 0;
        SetShown(CountDownCaption, true);
        SetShown(CountDownGroup, true);
        SetShown(ClaimGroup, false);
        SetClaimEnabled(false);
        StartCountDown(left);
    } else {
        ShowAvailable();
    }
}

void GiftManager::ShowAvailable() {
    SetShown(ClaimCaption, true);
    SetShown(ClaimGroup, true);
    SetShown(PromotionGroup, true);
    SetShown(CountDownGroup, false);
    SetShown(CountDownCaption, false);
    SetClaimEnabled(true);
    engine::Button* small = SmallGiftButton.Get();
    if (!small) return;
    // The small gift belongs to the start of the chain only; from the second step on its button is
    // hidden.
    small->gameObject().SetActive(gift_index == 0);
    if (gift_index != 0) return;
    engine::CanvasGroup* group = SmallGiftGroup.Get();
    const GiftConfig& table = GiftTable();
    if (table.DelayOkButtonEnabled != 0 && group) {
        // Offered after a pause, so the advertisement gift is seen first.
        group->SetAlpha(0);
        // Locked until the fade has ended. OnClickMiniButton tests the same flag, so a press on
        // the half-visible button claims nothing.
        small->SetInteractable(false);
        Ref<engine::Button> ref(small);
        engine::Tweens::Kill(group);
        engine::Tweens::Fade(*group, 1.0f, kSmallGiftFade)
            .SetDelay(table.DelayOkButton)
            .SetEase(engine::Ease::Linear)
            .SetUpdate(true)
            .OnComplete([ref] {
                if (engine::Button* b = ref.Get()) b->SetInteractable(true);
            });
    } else {
        if (group) group->SetAlpha(1);
        small->SetInteractable(true);
    }
}

// The guard closes at once, while the dialog is hidden only when the shrinking ends. The small
// gift is put back to invisible and locked, so the next opening does not flash it before
// ShowAvailable decides.
void GiftManager::CloseDialogGift() {
    if (m_guard) m_guard->Close();
    GameObject* dialog = Dialog.Get();
    if (!dialog) return;
    Ref<GiftManager> self(this);
    engine::Tweens::Kill(dialog->transform());
    engine::Tweens::Scale(dialog->transform(), kClosedScale, kOpenDuration)
        .SetEase(engine::Ease::InSine)
        .SetUpdate(true)
        .OnComplete([self] {
            GiftManager* me = self.Get();
            if (!me) return;
            if (engine::CanvasGroup* group = me->SmallGiftGroup.Get()) {
                engine::Tweens::Kill(group);
                group->SetAlpha(0);
            }
            if (engine::Button* small = me->SmallGiftButton.Get()) small->SetInteractable(false);
            SetShown(me->Dialog, false);
        });
}

// ---- claims ------------------------------------------------------------------------------------

void GiftManager::PlayClick() {
    if (SoundManager* sound = FindService<SoundManager>()) sound->PlaySound("click");
}

int GiftManager::StageLevel() const { return m_gameData ? m_gameData->GetLevelStage() : 1; }

// Ignored while the count-down runs. The conversion is reported at the press, before it is known
// whether the advertisement will pay.
void GiftManager::OnClickAd() {
    if (!m_guard || m_counting) return;
    PlayClick();
    if (auto a = GameAnalytics()) a->TrackConversion("conversion_watch_rewarded_ad_login_gift", "watch_rewarded_ad_login_gift");
    Ref<GiftManager> self(this);
    m_guard->ClaimWithAd(
        RewardGuard::AdPolicyShow("dialog_gift", "gift"),
        [self] {
            if (GiftManager* me = self.Get()) me->OnRewardSuccess();
        },
        [self] {
            if (GiftManager* me = self.Get()) me->OnRewardFailed();
        });
}

// Adds the gold to the record but does not save. Both callers update the chain state afterwards
// and then call SaveGiftTime, so the gold and the new state go into the same save.
void GiftManager::PayGold(int amount, const char* reason) {
    if (m_gameData) {
        m_gameData->AddMoreGold(amount);
        m_gameData->SetGiftCount(1);
    }
    gift_count = SaturatingAdd(gift_count, 1);
    if (auto a = GameAnalytics())
        a->TrackEventSoftCurrency("dialog_gift", "reward_claim", "", "source_coin", amount, reason,
                                  std::to_string(StageLevel()));
    if (MenuManager* menu = FindService<MenuManager>()) menu->OnMoveText(amount);
}

// Pays the current step first and moves the index after, because the amount is looked up by the
// old index. In a chain of 3, the third success pays goldReward[2], raises the index to 3 and so
// reaches the limit: OnReachLimit sets it to 0 and starts the count-down.
void GiftManager::OnRewardSuccess() {
    if (auto a = GameAnalytics()) a->TrackConversion("conversion_watch_ad_hard_currency");
    engine::Time::SetTimeScale(1);
    if (gift_index < 0 || gift_index >= static_cast<int>(goldReward.size())) return;
    PayGold(goldReward[gift_index], "coin_by_login_gift_ads");
    gift_index = SaturatingAdd(gift_index, 1);
    if (m_gameData) m_gameData->SetGiftIndex(gift_index);
    SetShown(PromotionGroup, gift_index + 1 != limit_reward_count);
    // Taking the first advertisement gift gives up the small one for the rest of this chain.
    if (engine::Button* small = SmallGiftButton.Get()) small->gameObject().SetActive(false);
    if (gift_index >= limit_reward_count) OnReachLimit();
    else ShowAmount();
    // What was paid is stored at once.
    SaveGiftTime();
}

// A failure on the first step costs nothing and the offer stays. Later in the chain it ends the
// chain: the index returns to 0 and the full count-down starts, while gold already paid is kept.
void GiftManager::OnRewardFailed() {
    engine::Time::SetTimeScale(1);
    if (gift_index > 0) {
        gift_index = 0;
        if (m_gameData) m_gameData->SetGiftIndex(0);
        StartCountDown(kCountDownTime);
        SaveGiftTime();
    }
}

// The small gift needs no advertisement but ends the chain: it pays once and goes straight to the
// full count-down.
void GiftManager::OnClickMiniButton() {
    if (!m_guard || m_counting || gift_index != 0) return;
    engine::Button* small = SmallGiftButton.Get();
    if (small && !small->IsInteractable()) return;
    Ref<GiftManager> self(this);
    m_guard->Claim([self] {
        GiftManager* me = self.Get();
        if (!me) return;
        me->PlayClick();
        me->gift_index = 0;
        if (me->m_gameData) me->m_gameData->SetGiftIndex(0);
        me->PayGold(me->smallGoldAmount, "coin_by_login_gift");
        me->StartCountDown(kCountDownTime);
        me->SaveGiftTime();
    });
}

void GiftManager::OnReachLimit() {
    gift_index = 0;
    if (m_gameData) m_gameData->SetGiftIndex(0);
    StartCountDown(kCountDownTime);
}

// ---- the count-down ----------------------------------------------------------------------------

void GiftManager::StartCountDown(int seconds) {
    RedDotChannel::Gift().Raise(false);
    SetShown(CountDownCaption, true);
    SetShown(CountDownGroup, true);
    SetShown(ClaimGroup, false);
    if (engine::Button* small = SmallGiftButton.Get()) small->gameObject().SetActive(false);
    SetClaimEnabled(false);
    timeLeft = std::clamp(seconds, 0, kCountDownTime);
    OnSaveGame();
    m_endsAt = DateTime::Now().AddSeconds(timeLeft);
    if (engine::Text* timer = TimerText.Get()) timer->SetText(FormatTime(timeLeft));
    if (!m_counting) {
        m_counting = true;
        m_tick = 1;
    }
    if (timeLeft <= 0) OnDoneCountDown();
}

void GiftManager::Update() {
    if (!m_counting) return;
    m_tick -= engine::Time::unscaledDeltaTime();
    if (m_tick > 0) return;
    // Adding 1 instead of setting it keeps the overshoot: from 0.1, a frame of 0.3 s leaves -0.2,
    // and the next tick follows after 0.8 s. Several ticks after one long frame do no harm, since
    // TickCountDown reads the clock and does not count ticks.
    m_tick += 1;
    TickCountDown();
}

void GiftManager::TickCountDown() {
    // The wall clock tells what is left; a clock moved back adds nothing.
    const DateTime now = DateTime::Now();
    const std::int64_t left = (m_endsAt - now).count();
    // With 300 s left and the clock set back an hour, left is 3900; the end is moved to 300 s from
    // the new time and timeLeft stays at 300.
    if (left > timeLeft) m_endsAt = now.AddSeconds(timeLeft);
    else timeLeft = static_cast<int>(std::max<std::int64_t>(left, 0));
    if (engine::Text* timer = TimerText.Get()) timer->SetText(FormatTime(timeLeft));
    if (timeLeft <= 0) OnDoneCountDown();
}

void GiftManager::OnDoneCountDown() {
    m_counting = false;
    timeLeft = 0;
    // Clears the record too, so CheckGiftTime finds nothing pending at the next opening.
    if (m_gameData) m_gameData->SetGiftTimeLeft(0);
    RedDotChannel::Gift().Raise(true);
    gift_index = 0;
    // ShowAmount needs the chain, which is otherwise built only when the dialog opens.
    if (goldReward.empty()) RebuildChain();
    ShowAmount();
    ShowAvailable();
}

// ---- saving ------------------------------------------------------------------------------------

void GiftManager::OnSaveGame() {
    if (!m_gameData) return;
    m_gameData->SetGiftIndex(gift_index);
    m_gameData->SetGiftTimeLeft(timeLeft);
    m_gameData->SetGiftSavedTime(DateTime::Now());
}

void GiftManager::SaveGiftTime() {
    OnSaveGame();
    if (m_gameData) m_gameData->SaveData();
}

// Only brings timeLeft up to date; the caller has to store it with SaveGiftTime. If the clock was
// set back during a count-down, the last known timeLeft is kept.
void GiftManager::PrepareSave() {
    // What is left now: from the running count-down, else from the record (a visit that never
    // opened the dialog must not write a pending count-down away).
    if (m_counting) {
        const DateTime now = DateTime::Now();
        const std::int64_t left = (m_endsAt - now).count();
        if (left <= timeLeft) timeLeft = static_cast<int>(std::max<std::int64_t>(left, 0));
    } else {
        timeLeft = CheckGiftTime();
    }
    // A chain left unfinished turns into the count-down.
    if (timeLeft <= 0 && gift_index > 0) timeLeft = kCountDownTime;
}

void GiftManager::OnApplicationPause(bool paused) {
    if (paused) {
        PrepareSave();
        if (engine::CanvasGroup* group = SmallGiftGroup.Get()) engine::Tweens::Kill(group);
        SaveGiftTime();
        return;
    }
    // Back from the background: the time away counts.
    const int left = CheckGiftTime();
    // Besides a running count-down, this covers a chain that PrepareSave turned into one on the
    // way out while the dialog was open.
    if (m_counting || (left > 0 && gift_count > 0 && IsDialogOpen())) {
        if (left > 0) StartCountDown(left);
        else OnDoneCountDown();
    }
}

// Does not save by itself; OnDestroy prepares again and then saves.
void GiftManager::OnApplicationQuit() { PrepareSave(); }

void GiftManager::OnDestroy() {
    PrepareSave();
    SaveGiftTime();
    // Only an object whose Awake ran has registered itself, so only that one is removed.
    if (m_registered) ServiceManager::RemoveService<GiftManager>(this);
    m_registered = false;
}

}  // namespace reef
