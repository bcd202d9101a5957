/*
 * Carries a round of the wheel from press to payment on a few flags its methods share. A press
 * that starts a spin passes the reward guard and reaches OnStartSpin; Update then turns the wheel
 * until Speed has climbed from negative to zero, and the resting angle picks the gold. That gold
 * waits in m_pendingGold while the reveal plays, until a delayed AfterCredit pays it and either
 * prepares the second spin or ends the round. Callbacks that arrive late meet the m_closed check
 * before they change anything.
 */
#include "rewards/WheelController.h"

#include "engine/core/GameObject.h"
#include "engine/tween/ColorTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "fish/FindService.h"
#include "progression/GameAnalytics.h"
#include "shell/GameVariables.h"
#include "shell/GoldLedger.h"
#include "shell/MainManager.h"

#include <cmath>
#include <string>

namespace reef {
namespace {

constexpr const char* kScene = "dialog_spin";

void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (engine::Button* b = button.Get()) b->gameObject().SetActive(shown);
}

void SetInteractable(const engine::Ref<engine::Button>& button, bool value) {
    if (engine::Button* b = button.Get()) b->SetInteractable(value);
}

}  // namespace

// fmod keeps the sign of its argument, so -100 stays -100 and the added turn makes it 260.
// Infinity and NaN give 0.
float WheelController::Normalised(float angle) {
    if (!std::isfinite(angle)) return 0;
    float a = std::fmod(angle, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f) a = 0;  // -1e-7 + 360 rounds up to 360
    return a;
}

// Bounds are tested in rising order and each belongs to the lower arc: 104 gives 0, 104.5 gives 4.
// An angle of -100 is read as 260 and gives index 3, which is 200 gold.
int WheelController::PrizeIndexAt(float angle) {
    const float z = Normalised(angle);
    if (z <= 104) return 0;
    if (z <= 141) return 4;
    if (z <= 246) return 1;
    if (z <= 346) return 3;
    return 5;
}

float WheelController::Angle() const {
    const engine::GameObject* wheel = Wheel.Get();
    return wheel ? wheel->transform().localRotation() : 0;
}

void WheelController::SetCaption(const char* english, const char* vietnamese) {
    if (engine::Text* t = SpinText.Get()) t->SetText(GameVariables::Pick(english, vietnamese));
}

void WheelController::Start() {
    if (auto a = GameAnalytics()) a->TrackEventOpen(kScene);
    SetShown(SpinButton, true);
    SetShown(PlayMoreButton, false);
    SetInteractable(SpinButton, true);
    SetCaption("Spin", "Quay");
    Speed = kFirstSpeed;
    reward = kSpins;
    isSpinUnderWay = false;
    isSpinning = false;
    if (engine::Image* prize = PrizeImage.Get()) {
        // The reveal moves the image away, so its starting place is kept for the next reveal to
        // begin from.
        m_prizeHome = prize->transform().position();
        prize->gameObject().SetActive(false);
    }
    SetShown(ExitButton, false);
    isStopRequested = false;
    isCanWatchAd = false;
}

void WheelController::Update() {
    if (m_closed || !isSpinning) return;
    // Speed is negative while the wheel turns. A stop from -6 needs 34 additions of 0.18 to pass
    // zero (-6 + 6.12 = 0.12); the frame after that ends the spin here.
    if (Speed >= 0) {
        isSpinning = false;
        OnReward();
        return;
    }
    if (isStopRequested) Speed += kSlowDown;
    if (engine::GameObject* wheel = Wheel.Get()) wheel->transform().Rotate(Speed);
    if (MainManager* main = FindService<MainManager>()) main->PauseGame();
}

void WheelController::OnDestroy() {
    m_closed = true;
    m_guard.Close();
}

void WheelController::OnBtnSpin() {
    if (m_closed) return;
    if (!isCanWatchAd) {
        if (!isSpinUnderWay) m_guard.Claim([this] { OnStartSpin(); });
        else OnStartSpin();  // the stop of the spin under way
        return;
    }
    isCanWatchAd = false;
    SetInteractable(PlayMoreButton, false);
    engine::Ref<WheelController> self(this);
    m_guard.ClaimWithAd(
        RewardGuard::AdPolicyShow(kScene, "reward_coin"),
        [self] {
            if (WheelController* w = self.Get()) w->OnStartSpin();
        },
        [self] {
            if (WheelController* w = self.Get()) w->OnEndBonus();
        });
}

void WheelController::OnStartSpin() {
    if (m_closed) return;
    // A second call during a spin means "stop". Once the wheel rests, isSpinning is false while
    // isSpinUnderWay stays true until AfterCredit, so presses during the reveal change nothing.
    if (isSpinUnderWay) {
        if (!isSpinning) return;  // the prize is on show already
        isStopRequested = true;
        SetInteractable(SpinButton, false);
        return;
    }
    isSpinUnderWay = true;
    isSpinning = true;
    SetInteractable(SpinButton, false);
    SetShown(PlayMoreButton, false);
    SetShown(SpinButton, true);
    SetCaption("Stop", "Dừng");
    engine::Ref<WheelController> self(this);
    // The conditions are tested again when the delay ends, because the screen may have closed by
    // then. The target is the game object that OnEndBonus passes to Kill.
    engine::Tweens::DelayedCall(kStopLockSeconds, [self] {
        WheelController* w = self.Get();
        if (w && !w->m_closed && w->isSpinning && !w->isStopRequested) SetInteractable(w->SpinButton, true);
    })
        .SetUpdate(true)
        .SetTarget(&gameObject());
}

void WheelController::OnReward() { OnPlayReward(PrizeIndexAt(Angle())); }

void WheelController::OnPlayReward(int index) {
    if (m_closed || index < 0 || index >= static_cast<int>(rewardArray.size())) return;
    const int gold = rewardArray[static_cast<size_t>(index)];
    // Set before the reveal starts, so that OnEndBonus can pay the prize if the screen closes
    // before the delayed call.
    m_pendingGold = gold;
    if (auto a = GameAnalytics()) {
        a->TrackEventReward(kScene, "reward_claim", "reward_coin", gold);
        a->TrackEventSoftCurrency(kScene, "reward_claim", "", "source_coin", gold);
    }
    engine::Ref<WheelController> self(this);
    auto after = [self] {
        if (WheelController* w = self.Get()) w->AfterCredit();
    };
    engine::Image* prize = PrizeImage.Get();
    // Without an image the same 1 + 2 seconds pass, so the payment comes at the same moment.
    if (!prize) {
        engine::Tweens::DelayedCall(kPrizeDuration + kPrizePause, after).SetUpdate(true).SetTarget(&gameObject());
        return;
    }
    if (static_cast<size_t>(index) < PrizeSprites.size() && PrizeSprites[static_cast<size_t>(index)])
        prize->SetSprite(PrizeSprites[static_cast<size_t>(index)]);
    if (engine::Text* label = PrizeText.Get()) label->SetText("+" + std::to_string(gold));
    engine::Transform& t = prize->transform();
    t.SetPosition(m_prizeHome);
    t.SetLocalScale({kPrizeRestScale, kPrizeRestScale, 1});
    engine::Color c = prize->color();
    c.a = 0;
    prize->SetColor(c);
    prize->gameObject().SetActive(true);
    const engine::GameObject* target = PrizeTarget.Get();
    const engine::Vector3 to = target ? target->transform().position() : m_prizeHome;
    engine::Tweens::Fade(*prize, 1, kPrizeDuration).SetUpdate(true);
    engine::Tweens::Scale(t, kPrizeScale, kPrizeDuration).SetUpdate(true);
    engine::Tweens::Move(t, to, kPrizeDuration).SetUpdate(true);
    engine::Tweens::DelayedCall(kPrizeDuration + kPrizePause, after).SetUpdate(true).SetTarget(&gameObject());
}

void WheelController::Credit() {
    const int gold = m_pendingGold;
    // Cleared before paying, so a second call finds 0 and pays nothing.
    m_pendingGold = 0;
    if (gold <= 0) return;
    if (MainManager* main = FindService<MainManager>()) main->UpdateGoldText(gold, GoldAccount::kWheel);
}

void WheelController::AfterCredit() {
    if (m_closed) return;
    reward -= 1;
    if (engine::Image* prize = PrizeImage.Get()) {
        // The fade was made on the image and the scale and move on its transform, so both are
        // killed.
        engine::Tweens::Kill(prize);
        engine::Tweens::Kill(prize->transform());
        prize->gameObject().SetActive(false);
        prize->transform().SetLocalScale({kPrizeRestScale, kPrizeRestScale, 1});
    }
    Credit();
    SetShown(ExitButton, true);
    // The count goes from 2 to 1 after the first prize, which sets up the second spin, and from 1
    // to 0 after the second, which ends the round.
    if (reward <= 0) {
        OnEndBonus();
        return;
    }
    SetShown(SpinButton, false);
    SetShown(PlayMoreButton, true);
    SetInteractable(PlayMoreButton, true);
    SetCaption("Spin", "Quay");
    Speed = kSecondSpeed;
    isSpinUnderWay = false;
    isSpinning = false;
    isStopRequested = false;
    isCanWatchAd = true;
}

void WheelController::OnEndBonus() {
    if (m_closed) return;
    isCanWatchAd = false;
    // A prize already won is paid even when the exit is pressed during its reveal.
    Credit();
    m_closed = true;
    m_guard.Close();
    // Drops the delayed AfterCredit if it is still waiting; its prize was paid just above.
    engine::Tweens::Kill(&gameObject());
    if (MainManager* main = FindService<MainManager>()) main->OnCloseBonusSharkUI(&gameObject());
    SetEnabled(false);
}

}  // namespace reef
