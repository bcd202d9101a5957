// The reminders scheduled as the player leaves, kept by the desktop stand-in in
// notifications.json, and the count of openings on the first three days.

#include "GameSceneFixture.h"

#include "data/DataFieldId.h"
#include "data/DateTime.h"
#include "data/FirebaseRemoteConfigManager.h"
#include "data/GameData.h"
#include "engine/app/FakeWallClock.h"
#include "engine/app/Log.h"
#include "engine/core/Engine.h"
#include "engine/storage/PlayerPrefs.h"
#include "platform/admob/AdNetwork.h"
#include "platform/notifications/LocalNotifications.h"
#include "rewards/MobileNotificationManager.h"
#include "rewards/RedDotChannel.h"
#include "scenes/LoadingScene.h"
#include "scenes/MenuScene.h"
#include "sdk/ads/AdmobManager.h"
#include "shell/MenuManager.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

namespace {

using reef::DataFieldId;
using reef::DateTime;
using reef::MobileNotificationManager;
using reef::ServiceManager;
using reef::ToKey;
namespace stand = engine::standin::notifications;

// Drives the menu scene against a fake local clock and reads the resulting schedule back from
// notifications.json. Seed, where a test needs it, writes the stored preferences before StartMenu
// brings the host up. Pause and Resume then play the player leaving and returning, and File shows
// what that did to the schedule. Tests that loop over cases drop the host, call NewProcess and
// delete m_dir, so one case's file and services cannot leak into the next.
class NotificationsTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        scenes::RegisterMenuScene();
        scenes::RegisterLoadingScene();
        // The expected times below are worked out from this noon: 6 o'clock has already passed
        // today, so its next occurrence is on the 11th.
        m_clock.SetLocal(2026, 3, 10, 12, 0, 0);
    }
    // Resets the process-wide objects that would otherwise survive inside one test binary. It
    // leaves notifications.json alone, which lets a test start a second "process" that finds the
    // first one's schedule.
    void NewProcess() override {
        GameSceneFixture::NewProcess();
        reef::RedDotChannel::Gift().Reset();
        reef::RedDotChannel::Online().Reset();
        stand::LocalNotifications::Shared().ResetForTests();
    }
    // Call this before StartMenu: it opens the store itself and closes it again, so that the host
    // can open the same file. The `write` callback runs between the two and may use PlayerPrefs
    // directly.
    void Seed(const std::function<void()>& write, int played = 1) {
        std::filesystem::create_directories(m_dir);
        engine::PlayerPrefs::Open((m_dir / "prefs.sqlite").string());
        engine::PlayerPrefs::SetInt(ToKey(DataFieldId::GamePlayedCount), played);
        engine::PlayerPrefs::SetString(ToKey(DataFieldId::RatedApp), "True");
        // Calling an empty std::function throws, so callers may pass a null one when the two basic
        // entries are enough.
        if (write) write();
        engine::PlayerPrefs::Close();
    }
    // Steps at most 600 frames, so a start that hangs fails the test instead of looping for good.
    // The check is an EXPECT because ASSERT needs a function returning void.
    MobileNotificationManager& StartMenu() {
        engine::HostOptions o = Options();
        o.scene = scenes::kMenuScene;
        m_host = std::make_unique<engine::Host>(o);
        m_host->Start(scenes::kMenuScene);
        for (int i = 0; i < 600 && !Started(); ++i) m_host->StepFrame();
        EXPECT_TRUE(Started());
        return *ServiceManager::GetService<MobileNotificationManager>();
    }
    // Availability is tested before GetService in each case, since during the first frames the
    // services may not be registered yet.
    static bool Started() {
        if (!ServiceManager::ServiceAvailable<reef::MenuManager>()) return false;
        return ServiceManager::GetService<reef::MenuManager>()->IsStarted() &&
               ServiceManager::ServiceAvailable<MobileNotificationManager>();
    }
    // Returns the live table by reference, so a test can change a setting after the start and have
    // the next pause use it.
    static reef::ConfigNotification& Table() {
        return ServiceManager::GetService<reef::FirebaseRemoteConfigManager>()->configNotification;
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60.0) m_host->StepFrame();
    }
    // The broadcast reaches the running engine directly, without stepping a frame, so the tests
    // read the file straight after it.
    static void Pause() { engine::Engine::Current().BroadcastApplicationPause(true); }
    static void Resume() { engine::Engine::Current().BroadcastApplicationPause(false); }

    /// The schedule as the file holds it: title -> entry.
    std::map<std::string, nlohmann::json> File() const {
        std::map<std::string, nlohmann::json> out;
        std::ifstream in(m_dir / "notifications.json");
        // A missing file gives an empty map, the same result as a file with nothing scheduled.
        if (!in) return out;
        const nlohmann::json doc = nlohmann::json::parse(in);
        // Keyed by title, so two entries with one title would count as one. The map also sorts the
        // titles, and the expected lists below depend on that order.
        for (const auto& e : doc.at("scheduled")) out[e.at("title").get<std::string>()] = e;
        return out;
    }
    // Formats through DateTime itself, so an expected time can be compared with the file's text.
    // The parts must form a valid date, because the result is dereferenced unchecked.
    static std::string At(int y, int mo, int d, int h, int mi = 0, int s = 0) {
        return DateTime::FromParts(y, mo, d, h, mi, s)->ToString();
    }

    engine::FakeWallClock m_clock;
};

TEST_F(NotificationsTest, LeavingTheAppSchedulesTheFourRemindersInTheFile) {
    Seed([] {
        // With 600 seconds left and the saving time set to now, the gift falls due at 12:10, which
        // is the time expected for "Login gift".
        engine::PlayerPrefs::SetInt(ToKey(DataFieldId::GiftTimeLeft), 600);
        engine::PlayerPrefs::SetInt(ToKey(DataFieldId::GiftCount), 1);
        engine::PlayerPrefs::SetString(ToKey(DataFieldId::GiftSavedTime), DateTime::Now().ToString());
    });
    StartMenu();
    reef::GameData& record = *ServiceManager::GetService<reef::GameData>();
    const int missing = record.GetCoinRegenValue();
    // The coin reminder needs something left to regenerate; at the limit it is not scheduled, as
    // the next test shows.
    ASSERT_GT(missing, 0);
    Pause();
    auto file = File();
    // The count is asserted first because operator[] would quietly insert a null entry for a title
    // that is absent.
    ASSERT_EQ(file.size(), 4u);
    EXPECT_EQ(file["Online gift"]["fire_time"], At(2026, 3, 11, 6)) << "the next 6 o'clock";
    EXPECT_EQ(file["Online gift"]["text"], "Treasures founded: Your treasures can be reclaimed!");
    EXPECT_EQ(file["Login gift"]["fire_time"], At(2026, 3, 10, 12, 10));
    // Ten seconds for each missing coin: 30 missing would put the reminder 300 seconds after the
    // pause.
    EXPECT_EQ(file["Coin regeneration"]["fire_time"], DateTime::Now().AddSeconds(10LL * missing).ToString());
    // This one fires a full day after the player leaves and repeats daily, while the online gift
    // has a repeat of 0.
    EXPECT_EQ(file["Online Reminder"]["fire_time"], At(2026, 3, 11, 12));
    EXPECT_EQ(file["Online Reminder"]["repeat_seconds"], 24 * 3600);
    EXPECT_EQ(file["Online gift"]["repeat_seconds"], 0);
    for (auto& [title, entry] : file) {
        EXPECT_EQ(entry["small_icon"], "icon_0") << title;
        EXPECT_TRUE(entry.contains("id")) << title;
    }
}

// No record is seeded here, so each case starts fresh, changes one condition on the running
// services and compares the titles left in the file.
TEST_F(NotificationsTest, WhatIsScheduledFollowsItsConditions) {
    struct Case {
        const char* name;
        std::function<void()> before;  // run after the start, before the pause
        std::vector<std::string> titles;
    };
    // Returns a function instead of setting the gold at once, because GameData exists only after
    // StartMenu has run.
    auto gold = [](int value) {
        return [value] { ServiceManager::GetService<reef::GameData>()->SetCurrentGold(value); };
    };
    // Titles are listed in the map's order, where the capital R of "Online Reminder" sorts before
    // the small g of "Online gift".
    const Case cases[] = {
        {"coins at the regeneration limit, the timed gift ready", gold(1'000'000),
         {"Online Reminder", "Online gift"}},
        {"a reminder interval under an hour is skipped",
         [gold] {
             // The first call builds the setter and the second runs it, taking the coin reminder
             // out of the picture.
             gold(1'000'000)();
             Table().notification_offline_start_timer = 0.5f;
         },
         {"Online gift"}},
        {"switched off", [] {
             Table().notification_online_gift = 0;
             Table().notification_regen_coin = 0;
             Table().notification_offline_reminder = 0;
         },
         {}},
        {"a scene is loading",
         [] { ServiceManager::GetService<MobileNotificationManager>()->SetIsLoadScene(true); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartMenu();
        c.before();
        Pause();
        std::vector<std::string> titles;
        for (auto& [title, entry] : File()) titles.push_back(title);
        EXPECT_EQ(titles, c.titles);
        // The host goes before the shared state is reset and the folder removed, since it is still
        // running on both.
        m_host.reset();
        NewProcess();
        std::filesystem::remove_all(m_dir);
    }
}

TEST_F(NotificationsTest, APauseDuringAnAdvertisementsFlowNeitherSchedulesNorCancels) {
    StartMenu();
    Pause();
    const auto before = File();
    // Without this, two empty schedules would compare equal and prove nothing.
    ASSERT_FALSE(before.empty());
    Resume();
    ServiceManager::GetService<reef::AdmobManager>()->isShowingAd = true;
    // Moving the clock makes a rewritten schedule visible: "Online Reminder", a day after leaving,
    // would shift from 12:00 to 13:00.
    m_clock.Advance(std::chrono::hours(1));
    Pause();
    EXPECT_EQ(File(), before);
    ServiceManager::GetService<reef::AdmobManager>()->isShowingAd = false;
}

TEST_F(NotificationsTest, TheOnlineResetTimeUsesTheOnlineGiftsOwnHour) {
    struct Case {
        float configured;
        std::string fires;
    };
    // From noon, hour 0 is next reached at midnight and hour 18 is still ahead today. The value 24
    // is no hour of the day and gives 6 o'clock the next morning.
    for (const Case& c : {Case{0, At(2026, 3, 11, 0)}, Case{18, At(2026, 3, 10, 18)}, Case{24, At(2026, 3, 11, 6)}}) {
        SCOPED_TRACE(c.configured);
        MobileNotificationManager& notifications = StartMenu();
        ServiceManager::GetService<reef::FirebaseRemoteConfigManager>()->configOnlineGift.gift_reset_time = c.configured;
        engine::LogCapture quiet;
        EXPECT_EQ(notifications.GetOnlineGiftResetTime().ToString(), c.fires);
        m_host.reset();
        NewProcess();
        std::filesystem::remove_all(m_dir);
    }
}

TEST_F(NotificationsTest, TheNextStartListsWhatCameDueAndCancelsEverything) {
    StartMenu();
    Quit();  // quitting pauses first: the reminders are scheduled
    NewProcess();
    ASSERT_FALSE(File().empty());
    // Twenty-five hours passes both the next 6 o'clock and the daily reminder, due 24 hours after
    // the quit.
    m_clock.Advance(std::chrono::hours(25));
    // Capturing has to begin before the start, because that is when the overdue reminders are
    // logged.
    engine::LogCapture log(false);
    StartMenu();
    EXPECT_TRUE(log.Contains("came due while away: \"Online Reminder\""));
    EXPECT_TRUE(log.Contains("came due while away: \"Online gift\""));
    EXPECT_TRUE(File().empty()) << "the start cancels what was pending";
}

TEST_F(NotificationsTest, OpeningsAreCountedByCalendarDayFromTheFirstOpening) {
    struct Case {
        const char* name;
        DateTime first;
        std::array<int, 3> counts;  // the record's day 1, 2 and 3 counts before this opening
        std::array<int, 3> after;
        const char* conversion;     // reported by this opening (empty: none)
    };
    auto at = [](int y, int mo, int d, int h) { return *DateTime::FromParts(y, mo, d, h, 0, 0); };
    // Days are calendar days: 22:00 on the 31st to 9:00 on the 1st is eleven hours, yet it counts
    // as day 2. In the third-day case 2 + 2 + 1 makes the five openings that are reported.
    const Case cases[] = {
        {"the same day", at(2026, 3, 10, 8), {1, 0, 0}, {2, 0, 0}, "conversion_app_open_2_times_in_D1"},
        {"the 31st then the 1st is the second day", at(2026, 1, 31, 22), {1, 0, 0}, {1, 1, 0}, ""},
        {"the second day's fifth opening", at(2026, 3, 9, 8), {3, 1, 0}, {3, 2, 0}, "conversion_app_open_2_times_in_D2"},
        {"the third day reports the first three days", at(2026, 3, 8, 8), {2, 2, 0}, {2, 2, 1},
         "conversion_app_open_5_times_in_first_D3"},
        {"a month later on the same day number is no first day", at(2026, 2, 10, 8), {1, 0, 0}, {1, 0, 0}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock is chosen by the case's name, so renaming the "31st" case would also move its
        // date.
        if (std::string(c.name).find("31st") != std::string::npos) m_clock.SetLocal(2026, 2, 1, 9);
        else m_clock.SetLocal(2026, 3, 10, 12);
        Seed([&c] {
            engine::PlayerPrefs::SetString(ToKey(DataFieldId::FirstOpenGameTime), c.first.ToString());
            engine::PlayerPrefs::SetInt(ToKey(DataFieldId::OpenDay1), c.counts[0]);
            engine::PlayerPrefs::SetInt(ToKey(DataFieldId::OpenDay2), c.counts[1]);
            engine::PlayerPrefs::SetInt(ToKey(DataFieldId::OpenDay3), c.counts[2]);
        });
        StartMenu();
        const reef::GameData& record = *ServiceManager::GetService<reef::GameData>();
        EXPECT_EQ(record.GetDayOpen(1), c.after[0]);
        EXPECT_EQ(record.GetDayOpen(2), c.after[1]);
        EXPECT_EQ(record.GetDayOpen(3), c.after[2]);
        Quit();
        // An empty string starts with its terminator, so cases without a conversion skip the event
        // file.
        if (*c.conversion) {
            std::ifstream events(m_dir / "events.jsonl");
            std::stringstream all;
            all << events.rdbuf();
            EXPECT_NE(all.str().find(c.conversion), std::string::npos) << c.conversion;
        }
        NewProcess();
        std::filesystem::remove_all(m_dir);
    }
}

}  // namespace

namespace {

// Here a real rewarded advertisement is on screen, not just the isShowingAd flag set by hand. The
// pause does write a schedule, so the resume has to clear it.
TEST_F(NotificationsTest, RemindersScheduledDuringARewardedAdvertisementAreCancelledOnReturn) {
    StartMenu();
    Run(2);  // the rewarded advertisement loads
    bool ended = false;
    ServiceManager::GetService<reef::AdmobManager>()->ShowVideoReward(
        "test", "test", [&ended] { ended = true; }, [&ended] { ended = true; });
    // Waits up to 300 frames for the advertisement to appear, since pausing earlier would test an
    // ordinary pause.
    for (int i = 0; i < 300 && !engine::standin::admob::AdNetwork::Shared().IsShowing(); ++i) m_host->StepFrame();
    ASSERT_TRUE(engine::standin::admob::AdNetwork::Shared().IsShowing());
    Pause();
    EXPECT_FALSE(File().empty()) << "the rewarded flow does not hold the schedule back";
    Resume();
    EXPECT_TRUE(File().empty()) << "the player is back: nothing stays scheduled from then";
}

}  // namespace
