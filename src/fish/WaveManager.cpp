/*
 * Works out a wave's reward, draws it in the dialog and pays it at most once. Start reads the wave
 * count from the pool and the amounts from the remote config, and sets m_started last, which opens
 * the click handlers. The paying handlers go through m_guard to Pay and then Close; a tap outside
 * goes to Close alone. Close sets m_closed, after which the handlers do nothing.
 */
#include "fish/WaveManager.h"

#include "data/FirebaseRemoteConfigManager.h"
#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "fish/FindService.h"
#include "fish/FishPool.h"
#include "progression/GameAnalytics.h"
#include "rewards/ShopController.h"
#include "sdk/ServiceLocator.h"
#include "sdk/ServiceException.h"
#include "sdk/analytics/IFirebaseAnalytics.h"
#include "shell/GameVariables.h"
#include "shell/GoldLedger.h"
#include "shell/MainManager.h"
#include "shell/ServiceManager.h"
#include "shell/SoundManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>

namespace reef {
namespace {

// A scene field left unset is skipped, so a template may lack any of these panels.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

}  // namespace

int WaveManager::SmallReward(int waveCount, int smallAmount, int increase) {
    // Stops at half of int so the video's double still fits, however long the session.
    constexpr std::int64_t kCeiling = INT_MAX / 2;
    // The integer division makes the reward grow in steps. With smallAmount 100 and increase 50,
    // waves 1 to 3 give 0 steps and 100, wave 4 gives (4 - 1) / 3 = 1 step and 150, and wave 7
    // gives 200. Wave 0 counts as no step.
    const std::int64_t steps = std::max(waveCount - 1, 0) / kWavesPerStep;
    // The sum is done in 64 bits, so a large increase cannot overflow before the clamp; a negative
    // result becomes 0.
    const std::int64_t reward = static_cast<std::int64_t>(smallAmount) + static_cast<std::int64_t>(increase) * steps;
    return static_cast<int>(std::clamp<std::int64_t>(reward, 0, kCeiling));
}

// Rounds up to a multiple of kWavesPerStep: 4 gives (4 + 2) / 3 * 3 = 6, while 3 gives 5 / 3 * 3 =
// 3 and stays. Wave 0 gives 0.
int WaveManager::Milestone(int waveCount) { return (waveCount + kWavesPerStep - 1) / kWavesPerStep * kWavesPerStep; }

std::string WaveManager::BubbleTextFor(bool english) {
    return english ? "Get pass        \n to increase the reward!" : "Chơi qua        \n để tăng số tiền thưởng!";
}

void WaveManager::Start() {
    // A missing pool or config is read as zeros, so the dialog still opens, with wave 0 or a
    // reward of 0.
    const FishPool* pool = FindService<FishPool>();
    waveCount = pool ? pool->GetWaveCount() : 0;
    ShowNumber(waveCount, FirstNumber, SecondNumber);
    SetShown(DialogPanel, waveCount <= kLastBubbleWave);
    ShowNumber(Milestone(waveCount), FirstSmallNumber, SecondSmallNumber);

    const FirebaseRemoteConfigManager* config = FindService<FirebaseRemoteConfigManager>();
    const int smallAmount = config ? config->configWave.gift_small_amount : 0;
    increaseGold = config ? config->configWave.increase_per_3_waves : 0;
    small_goldAmount = SmallReward(waveCount, smallAmount, increaseGold);
    goldAmount = 2 * small_goldAmount;
    if (engine::Text* t = small_goldText.Get()) t->SetText(std::to_string(small_goldAmount));
    if (engine::Text* t = goldText.Get()) t->SetText(std::to_string(goldAmount));

    isEnglish = GameVariables::IsEnglish();
    SetShown(EnglishPanel, isEnglish);
    SetShown(VietnamesePanel, !isEnglish);
    // Indexes WaveLocalize, so the order of its pictures matters; a list too short for the
    // language leaves the image as it is.
    const size_t title = isEnglish ? 0 : 1;
    if (engine::Image* image = WaveImage.Get(); image && title < WaveLocalize.size())
        image->SetSprite(WaveLocalize[title]);
    if (engine::Text* t = BubbleText.Get()) t->SetText(BubbleTextFor(isEnglish));

    engine::GameObject* panel = Panel.Get() ? Panel.Get() : &gameObject();
    engine::Tweens::Scale(panel->transform(), 1.0f, kOpenDuration).SetEase(engine::Ease::OutElastic).SetUpdate(true);
    m_started = true;
}

void WaveManager::OnDestroy() { m_guard.Close(); }

void WaveManager::ShowNumber(int value, const engine::Ref<engine::Image>& first,
                             const engine::Ref<engine::Image>& second) const {
    // One or two digits; three or more are not drawn (a five-hour session), nor a negative count.
    const bool drawn = value >= 0 && value <= 99 && NumberSprite.size() >= 10;
    // 42 draws 4 in the first image and 2 in the second; 7 draws 7 in the first and hides the
    // second.
    const bool twoDigits = value >= 10;
    engine::Image* firstImage = first.Get();
    engine::Image* secondImage = second.Get();
    if (firstImage) {
        firstImage->gameObject().SetActive(drawn);
        if (drawn) firstImage->SetSprite(NumberSprite[static_cast<size_t>(twoDigits ? value / 10 : value)]);
    }
    if (secondImage) {
        secondImage->gameObject().SetActive(drawn && twoDigits);
        if (drawn && twoDigits) secondImage->SetSprite(NumberSprite[static_cast<size_t>(value % 10)]);
    }
    // The digits are laid out as a pair; a lone digit takes the middle of the pair's places.
    if (firstImage && secondImage && !twoDigits) {
        engine::RectTransform* a = engine::RectTransform::Of(firstImage->gameObject());
        engine::RectTransform* b = engine::RectTransform::Of(secondImage->gameObject());
        // The midpoint is taken from where the two images stand now, so it relies on one call for
        // each pair, as Start makes.
        if (a && b) a->SetAnchoredPosition((a->anchoredPosition() + b->anchoredPosition()) * 0.5f);
    }
}

void WaveManager::PlayClick() const {
    if (SoundManager* sound = FindService<SoundManager>()) sound->PlaySound("click");
}

void WaveManager::OnClickSmallReward() {
    if (!IsReady()) return;
    PlayClick();
    // Refused while the advertisement of the doubled reward is on its way.
    if (m_guard.Claim([this] { Pay(small_goldAmount, "coin_by_ads"); })) Close();
}

void WaveManager::OnClickVideo() {
    if (!IsReady()) return;
    PlayClick();
    // The advertisement can outlast the dialog, so its callback holds a Ref and looks the dialog
    // up again instead of keeping this.
    engine::Ref<WaveManager> self(this);
    m_guard.ClaimWithAd(RewardGuard::AdPolicyShow(kPlacement, kRewardName), [self] {
        WaveManager* dialog = self.Get();
        if (!dialog) return;
        dialog->Pay(dialog->goldAmount, "coin_x2_by_ads");
        dialog->Close();
    });
}

void WaveManager::OnClickShadow() {
    if (!IsReady()) return;
    // A tap outside while the advertisement plays would forfeit what it pays for.
    if (m_guard.IsBusy()) return;
    Close();
}

// Credits the gold first, then shows and reports it. Without a MainManager nothing is credited or
// tracked, only logged, and the callers still go on to Close.
void WaveManager::Pay(int amount, const char* reason) {
    MainManager* main = FindService<MainManager>();
    if (!main) {
        engine::Log::Error("The wave reward found no game scene controller; {} gold not credited", amount);
        return;
    }
    main->UpdateGoldText(amount, GoldAccount::kWaveReward);
    main->OnMoveText(amount);  // the "won" text rises from the gold counter
    if (auto analytics = GameAnalytics())
        analytics->TrackEventSoftCurrency(kPlacement, "iap_buy_done", "", "source_coin", amount, reason,
                                          std::to_string(main->GetCurrentLevel()));
}

void WaveManager::Close() {
    if (m_closed) return;
    // Set before the rest, so a second call returns at once and the shop opens once.
    m_closed = true;
    m_guard.Close();
    engine::GameObject::Destroy(&gameObject());
    // Cleared before the MainManager lookup, so the flag does not stay set when there is no scene
    // controller to resume.
    GameVariables::IS_LOAD_WAVE = false;
    MainManager* main = FindService<MainManager>();
    if (!main) return;
    // The shop is marked before either branch below opens it.
    main->SetBonusShop(true);
    main->ResumeGame();
    // The booster shop opens on its weapons tab, where the reward is best spent. A shop panel
    // without tabs is only shown.
    engine::GameObject* shop = main->ShopUI.Get();
    if (shop && shop->GetComponent<ShopController>())
        ShopController::OpenShopAt(ShopController::kWeaponsTab);
    else
        main->OnBtnShopUI();
}

}  // namespace reef
