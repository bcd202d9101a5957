#pragma once
// The wave reward: the dialog the scene controller creates from its WaveUI template after a wave
// change (MainManager::OnWaveUI), while the game is paused. It shows the wave just cleared in
// digit sprites, the milestone wave at which the reward next grows in a speech bubble (hidden
// from wave 19 on), and two choices: the plain reward, or twice as much for watching a rewarded
// advertisement. Tapping the dimmed field outside closes it and forfeits the reward.
//
// Both paying choices go through one RewardGuard: the first press locks them until its outcome
// is known, the reward pays once, a failed or cancelled advertisement pays nothing and leaves
// both choices open, and an outcome that arrives after the dialog closed pays nothing.
//
// Every close (after a reward, or from the field) destroys the dialog at once, clears
// IS_LOAD_WAVE, marks the shop as the booster shop, resumes the game and opens the shop on its
// weapons tab (ShopController::OpenShopAt). Gold is credited through MainManager::UpdateGoldText under GoldAccount::kWaveReward.
// Main-thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "rewards/RewardGuard.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace reef {

class WaveManager : public engine::Component {
public:
    /// The last wave whose dialog shows the milestone bubble.
    static constexpr int kLastBubbleWave = 18;
    /// Waves per reward step.
    static constexpr int kWavesPerStep = 3;
    /// The open animation (unscaled: the game is paused).
    static constexpr float kOpenDuration = 0.2f;
    /// Analytics names.
    static constexpr const char* kPlacement = "dialog_wave";
    static constexpr const char* kRewardName = "reward_coin";

    /// The plain reward after wave `waveCount`: smallAmount + increase × (max(waveCount − 1, 0) / 3).
    static int SmallReward(int waveCount, int smallAmount, int increase);
    /// The last wave of the block of three that `waveCount` is in (3 for 1 to 3, 6 for 4 to 6, ...).
    static int Milestone(int waveCount);
    /// The bubble's text: the milestone digits sit in the gap of the first line.
    static std::string BubbleTextFor(bool isEnglish);

    // ---- scene fields -------------------------------------------------------------------------
    /// Digit sprites 0 to 9.
    std::vector<const engine::Sprite*> NumberSprite;
    /// The wave number's digits, and the milestone's.
    engine::Ref<engine::Image> FirstNumber, SecondNumber, FirstSmallNumber, SecondSmallNumber;
    engine::Ref<engine::Text> goldText, small_goldText;
    engine::Ref<engine::GameObject> EnglishPanel, VietnamesePanel;
    /// Title pictures: English, Vietnamese.
    std::vector<const engine::Sprite*> WaveLocalize;
    engine::Ref<engine::Image> WaveImage;
    /// The speech bubble and its text.
    engine::Ref<engine::GameObject> DialogPanel;
    engine::Ref<engine::Text> BubbleText;
    /// What scales in when the dialog opens (the dialog itself when unset).
    engine::Ref<engine::GameObject> Panel;

    // ---- state --------------------------------------------------------------------------------
    int waveCount = 0;
    int increaseGold = 0;
    int small_goldAmount = 0;
    int goldAmount = 0;
    bool isEnglish = true;

    /// Reads the wave, works out the rewards, fills the dialog and plays its open animation.
    void Start() override;
    /// Outcomes still on their way pay nothing.
    void OnDestroy() override;

    /// The plain reward, then close.
    void OnClickSmallReward();
    /// A rewarded advertisement; watched to the end, the doubled reward, then close; any other
    /// end leaves the dialog open with both choices.
    void OnClickVideo();
    /// Close without a reward.
    void OnClickShadow();

    /// The dialog has closed (it is destroyed at the end of the frame).
    bool IsClosed() const { return m_closed; }
    /// Started and not closed: the choices answer. A press in the frame the dialog appears, before
    /// its amounts are worked out, does nothing.
    bool IsReady() const { return m_started && !m_closed; }
    /// A claim is waiting for its advertisement.
    bool IsWaitingForAd() const { return m_guard.IsBusy(); }

private:
    void Pay(int amount, const char* reason);
    void Close();
    void ShowNumber(int value, const engine::Ref<engine::Image>& first, const engine::Ref<engine::Image>& second) const;
    void PlayClick() const;

    RewardGuard m_guard;
    bool m_started = false;
    bool m_closed = false;
};

}  // namespace reef
