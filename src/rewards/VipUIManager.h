#pragma once
// The VIP screen's component: a VIP player claims a booster of 2 bombs, 2 baits and 2 shock guns
// once every three hours. The screen is a panel of the game scene that the scene controller shows
// and hides (MainManager::OnBtnVipUI / OnCloseVipUI, which pause and resume the game); the
// component wakes with the panel's first showing and stays registered in the ServiceManager
// until the scene ends.
//
// When it starts (once per game scene), availability is worked out on the wall clock from the
// player record's last claim: never claimed, or kAvailableAfter seconds or more since, and a
// claim is available; otherwise the count-down shows what is left of kRechargeSeconds. The
// display counts the full kRechargeSeconds while availability needs kAvailableAfter, so a claim
// is offered again at the next scene start although the count-down shows a little time left.
// After a claim the button stays disabled for the rest of the scene, even at 00:00:00.
//
// A stored claim date that is in the future (the clock was moved back) or unreadable (the minimum
// date with a claim recorded) never makes a claim available: the recharge starts again from now.
//
// The count-down is an integer tween on unscaled time (it runs while the game is paused). On
// destruction the component cancels its timed calls and kills its own tween only. Main-thread only.

#include "rewards/RewardGuard.h"
#include "data/DateTime.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <string>

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace reef {

class GameData;

class VipUIManager : public engine::Component {
public:
    /// The recharge the count-down shows, seconds.
    static constexpr int kRechargeSeconds = 10800;
    /// Seconds after a claim from which the next one is available (at a scene start).
    static constexpr int kAvailableAfter = 10700;
    /// Items of each kind a claim adds (bomb, bait, shock gun).
    static constexpr int kBoosterAmount = 2;

    /// Whether a claim is available at `now`: never claimed, or kAvailableAfter seconds or more
    /// since `lastClaim`. A recorded claim whose date is the minimum date or later than `now`
    /// never is.
    static bool ClaimAvailable(bool everClaimed, DateTime lastClaim, DateTime now);
    /// "hh:mm:ss" of a count-down value: hours modulo 24, minutes modulo 60, seconds.
    static std::string FormatTimer(int seconds);

    // ---- scene fields -------------------------------------------------------------------------
    engine::Ref<engine::Button> ClaimButton;
    engine::Ref<engine::Text> ClaimText;
    /// The notice a player without VIP status reads; hidden for a VIP.
    engine::Ref<engine::Text> LabelText;
    engine::Ref<engine::Text> TimerText;
    engine::Ref<engine::GameObject> TimerLabel;
    /// Shown in the count-down's place while a claim waits (optional).
    engine::Ref<engine::GameObject> ReadyLabel;

    // ---- state --------------------------------------------------------------------------------
    /// True while a claim can be made.
    bool isClaimed = false;
    /// The claim's lock: one booster per opening, however the button is pressed.
    RewardGuard m_claimGuard;
    /// Seconds the count-down starts from.
    int rechargeTimer = kRechargeSeconds;

    /// Enters the ServiceManager.
    void Awake() override;
    /// For a VIP player: CheckTimeClaimed, then SetUI. Any other player sees the booster with
    /// LabelText's notice, the button disabled and no count-down.
    void Start() override;
    /// Cancels its timed calls, kills its count-down, leaves the ServiceManager.
    void OnDestroy() override;

    /// The claim button: for a VIP player with a claim available, adds the booster, disables the
    /// button, stamps the claim on the record and starts a full count-down.
    void OnBtnClick();
    /// Label hidden, caption "Claim", timer shown only while no claim is available (the ready
    /// label only while one is), the button interactable only while one is.
    void SetUI();
    /// Works out isClaimed and rechargeTimer from the record and the wall clock; starts the
    /// count-down when no claim is available.
    void CheckTimeClaimed();
    /// (Re)starts the count-down from rechargeTimer to 0 over rechargeTimer unscaled seconds.
    void UpdateTimer();

    /// The value the count-down shows now.
    int ShownSeconds() const { return m_shown; }
    /// The count-down is running.
    bool IsCountingDown() const;

private:
    void ShowTimer(int seconds);
    void AddBooster(GameData& record);

    GameData* m_gameData = nullptr;
    engine::Tween m_countDown;
    int m_shown = 0;
    bool m_registered = false;
};

}  // namespace reef
