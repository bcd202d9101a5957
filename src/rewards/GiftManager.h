#pragma once
// The timed gift of the menu: a chain of gold gifts, each paid after a rewarded advertisement
// and larger than the last (200, 250, 300, 350 with the built-in defaults), or instead of the
// first a small gift without one. Ending the chain (its last gift, the small gift, a failed
// advertisement mid-chain, or leaving or pausing mid-chain) starts a 15-minute count-down on the
// wall clock, after which the chain is open again.
//
// The count-down lives in the player record as time_left and gift_saved_time (when time_left was
// last brought up to date), so it runs on while the game is closed. It never grows: a clock moved
// back adds no time, a stored value is never read as more than kCountDownTime, and a saved time
// of "never" (the minimum date) leaves nothing to wait for. On resume it is taken from the wall
// clock again, so time spent in the background counts.
//
// Every paying choice goes through the dialog's RewardGuard; the red dot of the gift button
// follows RedDotChannel::Gift(). Registered in the ServiceManager while it exists.
// Main-thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "data/DateTime.h"

#include <memory>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace reef {

class GameData;
class RewardGuard;

class GiftManager : public engine::Component {
public:
    /// Seconds of the count-down.
    static constexpr int kCountDownTime = 900;
    /// The dialog's open and close animations (unscaled).
    static constexpr float kOpenDuration = 0.2f;
    static constexpr float kOpenScale = 0.9f;
    static constexpr float kClosedScale = 0.1f;
    /// The small-gift button fades in over this long after its delay.
    static constexpr float kSmallGiftFade = 2.0f;

    // ---- scene fields -------------------------------------------------------------------------
    engine::Ref<engine::GameObject> Dialog;
    engine::Ref<engine::Image> GiftImage;
    /// The gift picture: English, Vietnamese.
    std::vector<const engine::Sprite*> GiftSprites;
    engine::Ref<engine::Text> GiftAmountText, SmallGiftAmountText, TimerText;
    /// The chain's steps, one text per gift (optional): the amounts, the next one lit.
    std::vector<engine::Ref<engine::Text>> ChainTexts;
    engine::Ref<engine::GameObject> ClaimCaption, CountDownCaption, ClaimGroup, CountDownGroup, PromotionGroup;
    engine::Ref<engine::Button> ClaimButton, SmallGiftButton;
    engine::Ref<engine::CanvasGroup> SmallGiftGroup;

    // ---- state --------------------------------------------------------------------------------
    std::vector<int> goldReward;
    int gift_index = 0;
    int limit_reward_count = 4;
    int smallGoldAmount = 20;
    int default_gift_number = 4;
    int default_starting_gold = 200;
    int default_gift_per_time = 50;
    /// Seconds left on the count-down (0: none running).
    int timeLeft = 0;
    int defaultCountDownTime = kCountDownTime;
    int gift_count = 0;

    GiftManager();
    ~GiftManager() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    /// Brings the stored count-down up to date and returns the seconds left (0: available).
    int CheckGiftTime();
    void ShowDialogGift();
    void CloseDialogGift();
    /// The claim button: the next gift of the chain after a rewarded advertisement.
    void OnClickAd();
    /// The small-gift button.
    void OnClickMiniButton();
    void OnRewardSuccess();
    void OnRewardFailed();
    void StartCountDown(int seconds);
    void OnReachLimit();
    void OnDoneCountDown();
    /// Writes gift_index and time_left to the record and stamps gift_saved_time.
    void OnSaveGame();
    void SaveGiftTime();

    bool IsDialogOpen() const;
    bool IsCountingDown() const { return m_counting; }
    /// The count-down as the timer shows it, "mm:ss".
    static std::string FormatTime(int seconds);

private:
    void ShowAvailable();
    void SetClaimEnabled(bool enabled);
    void ShowAmount();
    void RebuildChain();
    void PlayClick();
    void PayGold(int amount, const char* reason);
    int StageLevel() const;
    void TickCountDown();
    /// Brings timeLeft up to date before a save.
    void PrepareSave();

    GameData* m_gameData = nullptr;
    std::unique_ptr<RewardGuard> m_guard;
    bool m_counting = false;
    /// When the running count-down ends on the wall clock.
    DateTime m_endsAt;
    float m_tick = 0;
    bool m_registered = false;
};

}  // namespace reef
