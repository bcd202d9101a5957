#pragma once
// The online gift: three gifts a day for time played while online — 200 gold after 300 counted
// seconds, 20 shells after 600, 3 bombs after 1,200 — each taken plainly or doubled after a
// rewarded advertisement. Counting runs on game time (it stops while the game is paused), only
// while online and while no gift waits: a gift that becomes due holds the count at its threshold
// until it is claimed. Claims and counted time start again each day at the reset hour.
//
// "A new day" is the calendar rule of DailyReset.h: at start a reset is due when a reset boundary
// lies after the last online date; while running, when the stored next boundary has passed
// (checked every real second, so a skipped second never misses it). A configured reset hour
// outside 0..23 is a configuration error: logged, and the hour falls back to kDefaultResetHour.
//
// Connectivity is polled every kPollPeriod seconds: the platform's reachability, and the setting
// "online" (false in settings.json plays offline). Saved on pause, resume, quit and destroy.
// Every paying choice goes through the dialog's RewardGuard; the red dot follows
// RedDotChannel::Online(). Registered in the ServiceManager while it exists. Main-thread only.

#include "data/DateTime.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace reef {

class GameData;
class RewardGuard;

class OnlineGiftManager : public engine::Component {
public:
    static constexpr int kGiftCount = 3;
    /// Counted seconds each gift needs, and the full bar.
    static constexpr std::array<int, kGiftCount> kThresholds{300, 600, 1200};
    static constexpr int totalAmount = 1200;
    /// The plain rewards: gold, shells, bombs (an advertisement doubles them).
    static constexpr std::array<int, kGiftCount> kRewards{200, 20, 3};
    static constexpr int kDefaultResetHour = 6;
    static constexpr float kStartDelay = 0.05f;
    static constexpr float kFirstPoll = 0.01f;
    static constexpr float kPollPeriod = 5.0f;

    // ---- scene fields -------------------------------------------------------------------------
    engine::Ref<engine::GameObject> Dialog, DialogShadow;
    engine::Ref<engine::GameObject> AwardPanel;
    /// One reward group of the award panel per gift.
    std::vector<engine::Ref<engine::GameObject>> RewardGroups;
    std::vector<engine::Ref<engine::Image>> GiftPictures, RewardImages;
    std::vector<engine::Ref<engine::GameObject>> Ticks, Stamps;
    engine::Ref<engine::Image> ProgressBar;
    engine::Ref<engine::Button> ClaimButton;
    engine::Ref<engine::GameObject> ClaimGroup, CountDownGroup, AllClaimedGroup, OfflineText;
    engine::Ref<engine::Text> CountDownText, AllClaimedText, NextResetText;
    /// The button that opens the dialog (shown in the menu; in the game scene only while a gift waits).
    engine::Ref<engine::GameObject> OnlineGiftButton;

    // ---- state --------------------------------------------------------------------------------
    int currentTimer = 0;
    std::array<int, kGiftCount> isClaimed{};
    /// The gift the dialog is about (1..3), 0 while none is due.
    int currentIndex = 0;
    bool isWaitGift = false;
    bool isOnline = false;
    int resetTime = kDefaultResetHour;
    DateTime lastOnlineTime;
    /// The automatic opening has happened in this scene.
    bool CheckFirstTime = false;
    /// The next-reset clock is held while the award panel is open.
    bool isPauseCountDown = false;

    OnlineGiftManager();
    ~OnlineGiftManager() override;

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    /// True once the delayed start has run and the gift is switched on.
    bool IsRunning() const { return m_running; }
    bool IsDialogOpen() const;

    void OnOpenOnlineGiftDialog();
    /// Opens the dialog once per scene when a gift waits, the timed gift's dialog is closed and
    /// the menu has shown no other popup this visit.
    void CheckOpenGiftOnline();
    void OnClickClaimButton();
    void OnClickMiniClaim();
    void OnClickVideoReward();
    void OnSuccessWatchVideo();
    void OnFailWatchVideo();
    void OnCloseDialog();
    void CloseAwardPanel();
    void CheckInternet();
    void CheckReward(int isCounting = 0);
    void TimeCount();
    void CountDownNextReset();
    void OnResetDate();
    void SetUI(int index);
    void OnReset();
    /// Seconds until the next daily reset.
    int SecondsToNextReset() const;
    /// When the next daily reset falls.
    DateTime NextReset() const { return m_nextReset; }

    /// The reset hour of a configured value: its whole hour when within 0..23, else the
    /// default (logged as a configuration error).
    static int ResetHourOf(float configured);
    static std::string FormatCountDown(int seconds);
    static std::string FormatClock(int seconds);

private:
    void StartUp();
    void Save();
    void Pay(int index, bool doubled);
    void AfterPayment();
    bool InMenu() const;
    void ShowGroups(bool claim, bool countDown, bool allClaimed);
    void SetClaimInteractable(bool value);
    void ShowTimeToNext();

    GameData* m_gameData = nullptr;
    std::unique_ptr<RewardGuard> m_guard;
    bool m_running = false;
    bool m_off = false;
    DateTime m_nextReset;
    /// The latest wall-clock moment this run has seen (never earlier than the stored online
    /// date): a clock moved back and then forward again crosses no new reset boundary.
    DateTime m_latestSeen;
    float m_startWait = kStartDelay;
    float m_pollWait = kFirstPoll;
    float m_countWait = 1;
    float m_resetWait = 1;
    bool m_registered = false;
};

}  // namespace reef
