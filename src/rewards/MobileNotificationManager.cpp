/*
 * Schedules the local reminders when the app is paused and counts how often it was opened on the
 * first three days. Awake settles which instance is the registered one. A pause runs ScheduleAll,
 * which takes its switches from the remote configuration, works out from the player record how
 * long each wait still is, and sends the results through AddNewNotification. Separately, Update
 * waits for the record to appear and then runs CheckOpenAppTime once.
 */
#include "rewards/MobileNotificationManager.h"

#include "data/ClockSpan.h"
#include "data/DailyReset.h"
#include "data/FirebaseRemoteConfigManager.h"
#include "data/GameData.h"
#include "engine/app/Log.h"
#include "engine/app/WallClock.h"
#include "engine/core/GameObject.h"
#include "fish/FindService.h"
#include "platform/admob/AdNetwork.h"
#include "platform/notifications/LocalNotifications.h"
#include "progression/GameAnalytics.h"
#include "rewards/GiftManager.h"
#include "rewards/OnlineGiftManager.h"
#include "sdk/ServiceLocator.h"
#include "sdk/ads/AdmobManager.h"
#include "sdk/analytics/IFirebaseAnalytics.h"
#include "shell/ServiceManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace reef {
namespace {

namespace stand = engine::standin::notifications;

const FirebaseRemoteConfigManager* Config() { return FindService<FirebaseRemoteConfigManager>(); }

std::chrono::system_clock::time_point ToTimePoint(DateTime t) {
    const engine::LocalDateTime l = t.ToLocal();
    return engine::WallClock::FromLocal(l);
}

/// Whole calendar days from `first` to `now` (negative when now is earlier).
std::int64_t CalendarDays(DateTime first, DateTime now) {
    // Both times are first taken back to a midnight, so the date counts and not the hours: 23:50
    // to 00:10 is only 20 minutes but gives 86400 / 86400 = 1 day.
    return (LastResetBoundary(now, 0) - LastResetBoundary(first, 0)).count() / 86400;
}

}  // namespace

void MobileNotificationManager::Awake() {
    // A duplicate leaves before m_registered is set, so its later callbacks do nothing and its
    // OnDestroy cannot remove the first instance's service.
    if (ServiceManager::ServiceAvailable<MobileNotificationManager>()) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    engine::GameObject::DontDestroyOnLoad(&gameObject());
    ServiceManager::AddService<MobileNotificationManager>(this);
    m_registered = true;
}

void MobileNotificationManager::Start() {
    if (!m_registered) return;
    stand::LocalNotifications& platform = stand::LocalNotifications::Shared();
    for (const stand::Notification& n : platform.DueBy(engine::WallClock::Now()))
        engine::Log::Info("Notification came due while away: \"{}\" - {}", n.title, n.text);
    platform.CancelAllDisplayed();
    platform.CancelAllScheduled();
    platform.RegisterChannel({kChannelId, "Default Channel", "Generic notifications", 3});
    // The opening is counted once the record is there (the loading scene's start-up may still run).
    Update();
}

void MobileNotificationManager::Update() {
    // Tried on each frame until GameData is found; the flag goes up before the count, so one run
    // adds one opening.
    if (m_openingCounted || !m_registered) return;
    m_gameData = FindService<GameData>();
    if (!m_gameData) return;
    m_openingCounted = true;
    CheckOpenAppTime();
}

void MobileNotificationManager::OnDestroy() {
    if (m_registered) ServiceManager::RemoveService<MobileNotificationManager>(this);
    m_registered = false;
}

void MobileNotificationManager::EnterGameScene() {
    stand::LocalNotifications::Shared().CancelAllScheduled();
    isLoadScene = false;
}

bool MobileNotificationManager::AdFlowShowing() const {
    const AdmobManager* ads = FindService<AdmobManager>();
    return ads && ads->isShowingAd;
}

bool MobileNotificationManager::AdOnScreen() const { return engine::standin::admob::AdNetwork::Shared().IsShowing(); }

void MobileNotificationManager::OnApplicationPause(bool paused) {
    if (!m_registered) return;
    if (!paused) {
        if (m_scheduledDuringAd) stand::LocalNotifications::Shared().CancelAllScheduled();
        m_scheduledDuringAd = false;
        return;
    }
    // Leaves before the cancel, so whatever is already scheduled survives the advertisement's
    // flow.
    if (AdFlowShowing()) return;
    // Cancelling first keeps repeated pauses from piling up copies of the same reminders. It also
    // stands before the scene-load test, so a pause during a load ends with nothing scheduled.
    stand::LocalNotifications::Shared().CancelAllScheduled();
    if (isLoadScene) return;
    ScheduleAll();
    m_scheduledDuringAd = AdOnScreen();
}

void MobileNotificationManager::ScheduleAll() {
    const FirebaseRemoteConfigManager* config = Config();
    if (!config) return;
    if (!m_gameData) m_gameData = FindService<GameData>();
    const ConfigNotification& table = config->configNotification;
    engine::Log::Info("notification_online_gift {}", table.notification_online_gift);
    engine::Log::Info("notification_login_gift {}", table.notification_login_gift);
    engine::Log::Info("notification_regen_coin {}", table.notification_regen_coin);
    engine::Log::Info("notification_offline_start_timer {}", table.notification_offline_start_timer);
    const DateTime now = DateTime::Now();
    if (table.notification_online_gift == 1)
        AddNewNotification("Online gift", "Treasures founded: Your treasures can be reclaimed!", GetOnlineGiftResetTime());
    if (table.notification_login_gift == 1) {
        const int left = GetLoginGiftResetTime();
        if (left > 0) AddNewNotification("Login gift", "A golden chest is waiting to be opened!", now.AddSeconds(left));
    }
    if (table.notification_regen_coin == 1 && m_gameData) {
        // Each missing coin takes kSecondsPerCoin, so 30 missing coins give 30 * 10 = 300 seconds
        // from now. The cast makes the multiplication 64-bit.
        const int missing = m_gameData->GetCoinRegenValue();
        if (missing > 0)
            AddNewNotification("Coin regeneration", "Your coins are fully regenerated!",
                               now.AddSeconds(static_cast<std::int64_t>(kSecondsPerCoin) * missing));
    }
    if (table.notification_offline_reminder == 1) {
        const float hours = table.notification_offline_start_timer;
        // The fraction is cut off: 1.5 becomes 1 hour and 0.9 becomes 0. Infinity and NaN are
        // turned into 0 first, since converting them to an integer is undefined.
        const std::int64_t h = std::isfinite(hours) ? static_cast<std::int64_t>(hours) : 0;
        // Under an hour would repeat at once (0) or make no sense: no reminder then.
        if (h >= 1) {
            AddNewNotification("Online Reminder", "The hunt is calling for its master!", now.AddSeconds(h * 3600), h * 3600);
        } else {
            engine::Log::Warning("notification_offline_start_timer {} is under an hour; no reminder scheduled", hours);
        }
    }
}

int MobileNotificationManager::AddNewNotification(const std::string& title, const std::string& text, DateTime when,
                                                  std::int64_t repeatSeconds) {
    stand::Notification n;
    n.title = title;
    n.text = text;
    n.smallIcon = kSmallIcon;
    n.fireTime = ToTimePoint(when);
    n.repeatSeconds = repeatSeconds;
    return stand::LocalNotifications::Shared().Send(std::move(n), kChannelId);
}

DateTime MobileNotificationManager::GetOnlineGiftResetTime() const {
    const FirebaseRemoteConfigManager* config = Config();
    // ResetHourOf also checks the hour for the gift itself, so both fall back to the same default
    // when the configured value is out of range.
    const int hour = OnlineGiftManager::ResetHourOf(config ? config->configOnlineGift.gift_reset_time
                                                           : static_cast<float>(OnlineGiftManager::kDefaultResetHour));
    return NextResetBoundary(DateTime::Now(), hour);
}

int MobileNotificationManager::GetLoginGiftResetTime() const {
    const GameData* data = m_gameData ? m_gameData : FindService<GameData>();
    if (!data || data->GetGiftTimeLeft() <= 0) return 0;
    // The timed gift's own reading: "never" leaves nothing, a clock moved back adds nothing.
    const std::optional<std::int64_t> elapsed = ElapsedSince(data->GetGiftSavedTime());
    if (!elapsed) return 0;
    // The stored value is capped before the elapsed time comes off: a stored 5000 counts as 900,
    // and after 250 seconds 650 are left. After 1000 seconds the result would be -100 and is
    // returned as 0.
    const std::int64_t left = std::min<std::int64_t>(data->GetGiftTimeLeft(), GiftManager::kCountDownTime) - *elapsed;
    return static_cast<int>(std::max<std::int64_t>(left, 0));
}

void MobileNotificationManager::CheckOpenAppTime() {
    GameData* data = m_gameData ? m_gameData : FindService<GameData>();
    if (!data) return;
    auto analytics = GameAnalytics();
    // Without analytics the report does nothing, but the day counters in the record are still
    // updated. fmt::runtime is needed because the pattern is a parameter and not a compile-time
    // constant.
    auto report = [&analytics](const char* pattern, int value) {
        if (analytics) analytics->TrackConversion(fmt::format(fmt::runtime(pattern), value));
    };
    const DateTime now = DateTime::Now();
    // As long as no game has been played, each opening makes today the first day again and reports
    // nothing.
    if (data->GetGamePlayedCount() <= 0) {
        data->SetFirstOpenGameTime(now);
        data->SetDay1(1);
        return;
    }
    // A negative day (clock moved back) or one past 2 fits no branch, so nothing is counted or
    // reported.
    const std::int64_t day = CalendarDays(data->GetFirstOpenGameTime(), now);
    if (day == 0) {
        data->SetDay1(1);
        const int a = data->GetDayOpen(1);
        if (a > 1 && a <= 4) {
            engine::Log::Info("Track Conversion Day 1 : {}", a);
            report("conversion_app_open_{0}_times_in_D1", a);
        }
        // On the first day the running total over two and over three days is the day's own count,
        // so both totals are reported from it.
        if (a == 5 || a == 10) {
            report("conversion_app_open_{0}_times_in_first_D2", a);
            report("conversion_app_open_{0}_times_in_first_D3", a);
        }
    } else if (day == 1) {
        data->SetDay2(1);
        const int b = data->GetDayOpen(2);
        if (b == 2 || b == 3 || b == 5) {
            engine::Log::Info("Track Conversion Day 2 : {}", b);
            report("conversion_app_open_{0}_times_in_D2", b);
        }
        // With 3 openings on the first day and 2 on the second the sum is 5, so this opening
        // reports both the D2 event for 2 and the first_D2 event for 5.
        const int s = data->GetDayOpen(1) + b;
        if (s == 5 || s == 10) {
            engine::Log::Info("Track Conversion first two days : {}", s);
            report("conversion_app_open_{0}_times_in_first_D2", s);
        }
    } else if (day == 2) {
        data->SetDay3(1);
        const int c = data->GetDayOpen(3);
        if (c == 2 || c == 3 || c == 5) report("conversion_app_open_{0}_times_in_D3", c);
        const int s = data->GetDayOpen(1) + data->GetDayOpen(2) + c;
        // The third day's total is the first-three-days event.
        if (s == 5 || s == 10) report("conversion_app_open_{0}_times_in_first_D3", s);
    }
}

}  // namespace reef
