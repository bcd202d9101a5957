#pragma once
// The lucky wheel, the shark's bonus round: a wheel of gold prizes the player spins and stops by
// hand. The first spin is free, a second one follows a rewarded advertisement.
//
// The wheel turns by Speed degrees each frame (not per second): −6 for the first spin, −5 for
// the second. A stop request adds kSlowDown each frame until Speed reaches 0; the spin button
// lets a spin be stopped only kStopLockSeconds (real time) after it began. The angle the wheel
// rests at, normalised to [0, 360), names the prize (PrizeIndexAt). The prize shows for 1 s of
// flight and a 2-s pause (real time) before it is credited.
//
// Every paying choice goes through one reward guard; the play-more button is disabled on its
// press, so a second press cannot spin for free while the advertisement is on its way. The
// screen closes once: a close during the prize pause credits the prize already won at once, and
// the delayed credit then does nothing. Main-thread only.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "rewards/RewardGuard.h"

#include <array>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace reef {

class WheelController : public engine::Component {
public:
    static constexpr std::array<int, 8> rewardArray{100, 150, 180, 200, 300, 400, 500, 600};
    static constexpr float kFirstSpeed = -6.0f;
    static constexpr float kSecondSpeed = -5.0f;
    static constexpr float kSlowDown = 0.18f;
    static constexpr float kStopLockSeconds = 2.0f;
    static constexpr float kPrizeDuration = 1.0f;
    static constexpr float kPrizePause = 2.0f;
    static constexpr float kPrizeScale = 0.8f;
    static constexpr float kPrizeRestScale = 0.1f;
    static constexpr int kSpins = 2;

    /// The prize index for a resting angle in degrees (any real: it is normalised to [0, 360)
    /// first): up to 104 → 0, up to 141 → 4, up to 246 → 1, up to 346 → 3, above → 5.
    static int PrizeIndexAt(float angle);
    /// `angle` in [0, 360).
    static float Normalised(float angle);

    // ---- scene fields -----------------------------------------------------------------------
    engine::Ref<engine::GameObject> Wheel;
    engine::Ref<engine::Button> SpinButton, PlayMoreButton, ExitButton;
    engine::Ref<engine::Text> SpinText;
    /// The prize reveal: its image, one sprite per prize index, its amount label, its target.
    engine::Ref<engine::Image> PrizeImage;
    std::vector<const engine::Sprite*> PrizeSprites;
    engine::Ref<engine::Text> PrizeText;
    engine::Ref<engine::GameObject> PrizeTarget;

    // ---- state ------------------------------------------------------------------------------
    float Speed = kFirstSpeed;
    /// Spins left.
    int reward = kSpins;
    bool isSpinning = false;
    bool isStopRequested = false;
    /// A spin is under way (from its start to the payment).
    bool isSpinUnderWay = false;
    /// The next spin needs an advertisement.
    bool isCanWatchAd = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// The spin button and the play-more button.
    void OnBtnSpin();
    /// Starts a spin, or asks the running one to stop.
    void OnStartSpin();
    /// Reads the resting angle and pays.
    void OnReward();
    /// The prize display and, after it, the credit.
    void OnPlayReward(int index);
    /// Ends the wheel (the exit button, a failed advertisement, the last spin), once.
    void OnEndBonus();

    /// The wheel's rotation about z, degrees.
    float Angle() const;
    bool IsClosed() const { return m_closed; }
    /// Gold won and not credited yet (the prize on show).
    int pendingGold() const { return m_pendingGold; }

private:
    void Credit();
    void AfterCredit();
    void SetCaption(const char* english, const char* vietnamese);

    RewardGuard m_guard{true};
    engine::Vector3 m_prizeHome;
    int m_pendingGold = 0;
    bool m_closed = false;
};

}  // namespace reef
