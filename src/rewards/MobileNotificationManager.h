#pragma once
// The reminders scheduled when the player leaves the app — the online gift's gifts are back, the
// timed gift's chest is ready, the coins have regenerated, and a repeating come-back reminder —
// and the count of openings on the first three days. One instance for the whole run: the first
// one kept across scene loads, later ones destroy themselves.
//
// On pause (not while an advertisement's flow is showing, nor while a scene is loading) every
// scheduled notification is cancelled and the configured ones are scheduled again. A pause in the
// middle of a rewarded advertisement does schedule, and those are cancelled when the player comes
// back. At start, the notifications that came due while the game was closed are listed in the
// log, then everything pending is cancelled. Days of opening are calendar days. Main-thread only.

#include "data/DateTime.h"
#include "engine/core/Component.h"

#include <string>

namespace reef {

class GameData;

class MobileNotificationManager : public engine::Component {
public:
    static constexpr const char* kChannelId = "channel_id";
    static constexpr const char* kSmallIcon = "icon_0";
    /// Seconds of regeneration per missing coin.
    static constexpr int kSecondsPerCoin = 10;

    /// Set by the menu when it loads the game scene; the game scene clears it as it starts.
    bool isLoadScene = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    void SetIsLoadScene(bool flag) { isLoadScene = flag; }
    /// The game scene started: nothing stays scheduled, and the load is over.
    void EnterGameScene();

    /// Schedules one notification (repeating every `repeatSeconds` when above 0); the id.
    int AddNewNotification(const std::string& title, const std::string& text, DateTime when, std::int64_t repeatSeconds = 0);
    /// The next daily reset of the online gift.
    DateTime GetOnlineGiftResetTime() const;
    /// Seconds left on the timed gift's count-down (0 or less: ready).
    int GetLoginGiftResetTime() const;
    /// Counts this opening into the first three days and reports it.
    void CheckOpenAppTime();

    /// Whether this is the instance of the run.
    bool IsRegistered() const { return m_registered; }

private:
    void ScheduleAll();
    bool AdFlowShowing() const;
    bool AdOnScreen() const;

    GameData* m_gameData = nullptr;
    bool m_registered = false;
    bool m_openingCounted = false;
    /// Scheduled while a rewarded advertisement was on screen: cancelled on return.
    bool m_scheduledDuringAd = false;
};

}  // namespace reef
