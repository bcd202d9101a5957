// The Firebase, AppsFlyer and console backends over the stand-in SDKs, the shared Firebase start
// and the attribution listener.

#include "sdk/analytics/AppsFlyerBridge.h"
#include "sdk/analytics/AppsFlyerConversionListener.h"
#include "sdk/analytics/AppsFlyerManager.h"
#include "sdk/analytics/EngineAnalyticsBridge.h"
#include "sdk/analytics/EngineAnalyticsManager.h"
#include "sdk/analytics/FirebaseAnalyticsBridge.h"
#include "sdk/analytics/FirebaseAnalyticsManager.h"
#include "sdk/analytics/FirebaseInitializer.h"
#include "sdk/analytics/MultiAnalyticsManager.h"
#include "sdk/analytics/UnsupportedParameterError.h"

#include "AnalyticsTestSupport.h"
#include "engine/app/FakeWallClock.h"
#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "platform/appsflyer/AppsFlyer.h"
#include "platform/common/EventLog.h"
#include "platform/firebase/FirebaseAnalytics.h"
#include "platform/firebase/FirebaseApp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

namespace Ambrix {
namespace {

namespace af = engine::standin::appsflyer;
namespace fb = engine::standin::firebase;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Internal::AppsFlyerBridge;
using Internal::FirebaseAnalyticsBridge;

void ResetStandins() {
    fb::FirebaseAnalytics::ResetForTests();
    fb::FirebaseApp::ResetForTests();
    fb::FirebaseAnalytics::Events().Discard();
    af::AppsFlyer::ResetForTests();
    af::AppsFlyer::Events().Discard();
    Internal::FirebaseInitializer::ResetForTests();
}

class AnalyticsBackendsTest : public testing::EngineTest {
protected:
    // Members are built before this body runs, so m_firebase already exists when the state is
    // cleared. The reset on the way out keeps a later test in the same process from seeing this
    // one's state.
    AnalyticsBackendsTest() { ResetStandins(); }
    ~AnalyticsBackendsTest() override { ResetStandins(); }

    /// The lines of both stand-ins written so far, Firebase's and then AppsFlyer's batch.
    std::vector<nlohmann::json> Lines(const char* sdk) {
        // Events may still be waiting in memory, so both logs are flushed before the file is read.
        // The file keeps growing during a test, so a second call returns the earlier lines again
        // and callers compare against a previous size or count from the start.
        fb::FirebaseAnalytics::Events().Flush();
        af::AppsFlyer::Events().Flush();
        std::vector<nlohmann::json> out;
        for (auto& line : testing::ReadJsonLines(engine::standin::common::EventLog::FilePath()))
            if (line["sdk"] == sdk) out.push_back(line);
        return out;
    }

    /// A started AppsFlyer bridge.
    std::unique_ptr<AppsFlyerBridge> StartedAppsFlyer() {
        auto bridge = std::make_unique<AppsFlyerBridge>("key", "", false);
        // EXPECT and not ASSERT: a fatal gtest assertion needs a function returning void, and this
        // one returns the bridge.
        EXPECT_TRUE(bridge->Initialize().Result());
        return bridge;
    }

    engine::FakeWallClock m_clock;
    FirebaseAnalyticsBridge m_firebase;
};

// The number of parameters and the type of a lone value select the SDK call: none gives "none",
// one gives the call for its type, two give "array". A bool has no call of its own and travels as
// the int 1 or 0, alone or inside an array.
TEST_F(AnalyticsBackendsTest, FirebaseSendsOneParameterThroughItsTypedCallAndSeveralAsAnArray) {
    m_firebase.LogEvent("alone", ParameterMap{{"vip", true}});
    m_firebase.LogEvent("pair", ParameterMap{{"vip", false}, {"gold", 12}});
    // 1 << 33 is 8589934592, beyond a 32-bit int, so this value would not survive the "int" call.
    m_firebase.LogEvent("long", ParameterMap{{"id", std::int64_t(1) << 33}});
    // 0.5 is exact in binary, so widening the float to double leaves it unchanged for the
    // comparison below.
    m_firebase.LogEvent("half", ParameterMap{{"ratio", 0.5f}});
    m_firebase.LogEvent("bare", ParameterMap{});
    const auto lines = Lines("firebase");
    // Fatal on a mismatch, because the lines below index up to 4.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["call"], "int");
    EXPECT_EQ(lines[0]["params"]["vip"], 1);
    EXPECT_EQ(lines[1]["call"], "array");
    // The outer parentheses keep the preprocessor from splitting the braced list at its commas.
    EXPECT_EQ(lines[1]["params"], (nlohmann::json{{"vip", 0}, {"gold", 12}}));
    EXPECT_EQ(lines[2]["call"], "long");
    EXPECT_EQ(lines[3]["call"], "double");
    EXPECT_DOUBLE_EQ(lines[3]["params"]["ratio"].get<double>(), 0.5);
    EXPECT_EQ(lines[4]["call"], "none");
}

TEST_F(AnalyticsBackendsTest, AValueNoBackendTakesIsRefusedAndNothingIsSent) {
    auto appsFlyer = StartedAppsFlyer();
    // A type local to this test, so no backend can have a conversion for it.
    struct Unknown {};
    // The rows are an unknown type alone, the same behind a valid value, an absent value, and an
    // unsigned 3, which is refused although a signed int is accepted. The second row matters most:
    // the valid "ok" must not be sent before "x" is rejected.
    const std::vector<ParameterMap> maps{
        {{"x", Unknown{}}},
        {{"ok", 1}, {"x", Unknown{}}},
        {{"x", AnyValue()}},
        {{"x", 3u}},
    };
    for (const ParameterMap& map : maps) {
        EXPECT_THROW(m_firebase.LogEvent("bad", map), UnsupportedParameterError);
        EXPECT_THROW(appsFlyer->LogEvent("bad", map), UnsupportedParameterError);
    }
    // EXPECT_THROW swallows the exception, so the call is repeated here to read its text. The
    // message has to name the event, the parameter and the kind of value, or a refused call could
    // not be traced to its source.
    try {
        m_firebase.LogEvent("bad", ParameterMap{{"x", AnyValue()}});
    } catch (const UnsupportedParameterError& e) {
        EXPECT_THAT(e.what(), HasSubstr("\"bad\""));
        EXPECT_THAT(e.what(), HasSubstr("\"x\""));
        EXPECT_THAT(e.what(), HasSubstr("absent"));
    }
    // Nine refused calls came before this point, and neither SDK may have received even part of
    // one.
    EXPECT_TRUE(Lines("firebase").empty());
    EXPECT_TRUE(Lines("appsflyer").empty());
}

TEST_F(AnalyticsBackendsTest, AppsFlyerSendsTextValuesWithAPointWhateverTheLocale) {
    // Copied into a string because the returned pointer refers to storage that the next setlocale
    // call may overwrite.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "de_DE.UTF-8");  // where installed: a comma as decimal separator
    auto appsFlyer = StartedAppsFlyer();
    appsFlyer->LogEvent("bare", ParameterMap{});
    // The fractions 0.5 and 2.25 are exact in binary, so their shortest text is predictable. -1
    // shifted left by 40 is -1099511627776, which shows that 64-bit values are not narrowed.
    appsFlyer->LogEvent("typed", ParameterMap{{"half", 0.5f}, {"flag", true}, {"neg", -3}, {"big", std::int64_t(-1) << 40},
                                              {"d", 2.25}, {"t", "text"}});
    // Restored before the first assertion: a failing ASSERT returns from the test at once and
    // would leave the whole process in the other locale.
    std::setlocale(LC_ALL, previous.c_str());
    const auto lines = Lines("appsflyer");
    ASSERT_EQ(lines.size(), 2u);
    // An event without parameters still carries an empty object, not null.
    EXPECT_EQ(lines[0]["values"], nlohmann::json::object());
    EXPECT_EQ(lines[1]["values"], (nlohmann::json{{"half", "0.5"}, {"flag", "1"}, {"neg", "-3"},
                                                  {"big", "-1099511627776"}, {"d", "2.25"}, {"t", "text"}}));
}

// Firebase skips AdMob, sends "ad_impression" for other networks when the report is complete and
// "ad_impression_error" when it is not. AppsFlyer takes complete reports whatever the network and
// drops incomplete ones.
TEST_F(AnalyticsBackendsTest, RevenueReportsFollowTheNetworkAndCompleteness) {
    auto appsFlyer = StartedAppsFlyer();
    struct Case {
        AdNetwork network;
        double revenue;
        std::string unit;
        // A plain int so that a row can cast a number such as 9, which is reported under the label
        // "Others".
        int format;
        const char* firebaseEvent;  // null: Firebase sends nothing
        bool appsFlyerSends;
        const char* label;
    };
    // The third row is incomplete through a revenue of 0.0, the fourth through a unit made of two
    // blanks, which counts as missing. The other three have 0.01 and a unit, so AppsFlyer ends up
    // with three lines and Firebase, without the AdMob row, with four.
    const std::vector<Case> cases{
        {AdNetwork::AdMob, 0.01, "u", 5, nullptr, true, "Rewarded"},
        {AdNetwork::AppLovin, 0.01, "u", 2, "ad_impression", true, "App Open"},
        {AdNetwork::IronSource, 0.0, "u", 3, "ad_impression_error", false, "Interstitial"},
        {AdNetwork::InMobi, 0.01, "  ", 4, "ad_impression_error", false, "Rewarded Interstitial"},
        {AdNetwork::Pangle, 0.01, "u", 9, "ad_impression", true, "Others"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The log file accumulates over the rows, so each row is judged by how much the count
        // grows.
        const std::size_t firebaseBefore = Lines("firebase").size();
        const std::size_t appsFlyerBefore = Lines("appsflyer").size();
        // One extra clashes with a key the AppsFlyer report sets itself, one is ordinary, and one
        // has an unsupported type. LogEvent throws for such an unsigned value, whereas a revenue
        // report leaves it out and still goes through.
        const ParameterMap extra{{"ad_type", "mine"}, {"level", 4}, {"odd", 1u}};
        m_firebase.LogAdRevenue(c.network, "net", c.revenue, "USD", AdFormat(c.format), c.unit, extra);
        appsFlyer->LogAdRevenue(c.network, "net", c.revenue, "USD", AdFormat(c.format), c.unit, extra);
        const auto firebase = Lines("firebase");
        const auto appsflyer = Lines("appsflyer");
        if (c.firebaseEvent) {
            ASSERT_EQ(firebase.size(), firebaseBefore + 1);
            EXPECT_EQ(firebase.back()["name"], c.firebaseEvent);
            EXPECT_EQ(firebase.back()["params"]["ad_format"], c.label);
            // Six parameters for the complete and the incomplete event alike, even though the
            // caller passed three extras.
            EXPECT_EQ(firebase.back()["params"].size(), 6u);
        } else {
            EXPECT_EQ(firebase.size(), firebaseBefore);
        }
        if (c.appsFlyerSends) {
            ASSERT_EQ(appsflyer.size(), appsFlyerBefore + 1);
            EXPECT_EQ(appsflyer.back()["values"]["ad_type"], c.label) << "an extra \"ad_type\" never replaces the label";
            EXPECT_EQ(appsflyer.back()["values"]["level"], "4");
            EXPECT_FALSE(appsflyer.back()["values"].contains("odd")) << "an unsupported extra is skipped";
        } else {
            EXPECT_EQ(appsflyer.size(), appsFlyerBefore);
        }
    }
    const auto appsflyer = Lines("appsflyer");
    // The first AppsFlyer line is the AdMob row and the last is Pangle, which goes out as
    // "custom". Firebase's first line is AppLovin, because the AdMob row sent it nothing.
    EXPECT_EQ(appsflyer.front()["mediation_network"], "google_admob");
    EXPECT_EQ(appsflyer.back()["mediation_network"], "custom");
    EXPECT_EQ(Lines("firebase").front()["params"]["ad_platform"], "AppLovin");
}

TEST_F(AnalyticsBackendsTest, AnAttributionSdkFailureOnRevenueIsAWarningOnly) {
    // Initialize is deliberately not called, which makes the SDK reject the revenue call.
    AppsFlyerBridge notStarted("key", "", false);
    engine::LogCapture capture;
    // That the call returns at all is part of the check: an exception escaping from it would fail
    // the test.
    notStarted.LogAdRevenue(AdNetwork::AdMob, "admob", 0.01, "USD", AdFormat::Banner, "u", {});
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "[AppsFlyerBridge] logAdRevenue failed: "));
}

TEST_F(AnalyticsBackendsTest, FirebaseTurnsCollectionOnAndSetsTheUserIdOnlyWhenTrackingIsAuthorized) {
    // Switched off beforehand, so that finding it on later can only be the bridge's doing.
    fb::FirebaseAnalytics::SetAnalyticsCollectionEnabled(false);
    Internal::TrackingServices denied;
    denied.RequestTrackingAuthorization = [] { return engine::Task<bool>::FromResult(false); };
    // An identifier is available even in the refused case, so an empty user id shows that the
    // missing authorization held it back.
    denied.GetAdvertisingId = [] { return engine::Task<std::string>::FromResult(std::string("ad-id")); };
    // The first argument replaces the Firebase start and the second the tracking services, so the
    // two answers can be set independently.
    FirebaseAnalyticsBridge deniedBridge([] { return engine::Task<bool>::FromResult(true); }, denied);
    EXPECT_TRUE(deniedBridge.Initialize().Result()) << "the answer is the Firebase start's, whatever the tracking";
    EXPECT_FALSE(fb::FirebaseAnalytics::IsAnalyticsCollectionEnabled());
    EXPECT_EQ(fb::FirebaseAnalytics::UserId(), "");

    // Copies the identifier source and changes nothing but the authorization answer.
    Internal::TrackingServices granted = denied;
    granted.RequestTrackingAuthorization = [] { return engine::Task<bool>::FromResult(true); };
    // The opposite pairing: the start answers false while tracking is granted. Collection and user
    // id are still set, so they depend on the authorization and not on the start's answer.
    FirebaseAnalyticsBridge grantedBridge([] { return engine::Task<bool>::FromResult(false); }, granted);
    EXPECT_FALSE(grantedBridge.Initialize().Result());
    EXPECT_TRUE(fb::FirebaseAnalytics::IsAnalyticsCollectionEnabled());
    EXPECT_EQ(fb::FirebaseAnalytics::UserId(), "ad-id");

    // No identifier from the native side (it failed or timed out): the start goes on without it.
    fb::FirebaseAnalytics::ResetForTests();
    Internal::TrackingServices silent = granted;
    silent.GetAdvertisingId = [] {
        return engine::Task<std::string>::FromException(std::runtime_error("no reply within 30 s"));
    };
    FirebaseAnalyticsBridge silentBridge([] { return engine::Task<bool>::FromResult(true); }, silent);
    engine::LogCapture capture;
    EXPECT_TRUE(silentBridge.Initialize().Result());
    EXPECT_EQ(fb::FirebaseAnalytics::UserId(), "");
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "no reply within 30 s"));
}

TEST_F(AnalyticsBackendsTest, TheFirebaseStartIsCheckedOnceForEveryone) {
    // The delay of 200 ms keeps the check running while the second caller arrives, so a and b
    // overlap.
    m_paths.Write("settings.json", R"({"firebase_check_delay_ms": 200})");
    // Settings have to be dropped after the file is written, or the values already loaded would
    // stay in use.
    engine::Settings::Reset();
    engine::Task<bool> a = Internal::FirebaseInitializer::Initialize();
    engine::Task<bool> b = Internal::FirebaseInitializer::Initialize();
    Run(0.5);
    // By now the check has finished, so this caller covers the other case: joining a completed
    // start instead of a running one.
    engine::Task<bool> c = Internal::FirebaseInitializer::Initialize();
    EXPECT_EQ(fb::FirebaseApp::CheckCount(), 1);
    EXPECT_TRUE(a.Result() && b.Result() && c.Result());
}

TEST_F(AnalyticsBackendsTest, AFailedOrUnavailableFirebaseStartAnswersFalse) {
    engine::LogCapture capture;
    // The check throws straight away and does not return a failed task. Initialize must turn that
    // into an answer of false plus an error in the log.
    fb::FirebaseApp::SetDependencyCheckForTests(
        []() -> engine::Task<fb::DependencyStatus> { throw std::runtime_error("check crashed"); });
    EXPECT_FALSE(Internal::FirebaseInitializer::Initialize().Result());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "check crashed"));

    // The initializer shares its first answer with later callers. Without this reset the second
    // half would get the old false back and never look at the availability setting.
    Internal::FirebaseInitializer::ResetForTests();
    fb::FirebaseApp::SetDependencyCheckForTests({});
    engine::Settings::Set("firebase_available", false);
    EXPECT_FALSE(Internal::FirebaseInitializer::Initialize().Result());
}

TEST_F(AnalyticsBackendsTest, TheStartUpPairReportsToBothAndAnUnavailableFirebaseSilencesOnlyItself) {
    engine::LogCapture quiet;
    for (bool firebaseAvailable : {true, false}) {
        SCOPED_TRACE(firebaseAvailable);
        // Needed in both rounds, since the Firebase start of the first round would otherwise
        // answer for the second.
        ResetStandins();
        // Lines reads the whole file, so the first round's lines would be counted again in the
        // second.
        std::filesystem::remove(engine::standin::common::EventLog::FilePath());
        engine::Settings::Set("firebase_available", firebaseAvailable);
        AppsFlyerManager::Builder appsFlyer;
        appsFlyer.DevKey = AppsFlyerManager::DevKeySetting();
        appsFlyer.IsDebug = true;
        MultiAnalyticsManager analytics({FirebaseAnalyticsManager::Builder().Build(), appsFlyer.Build()});
        // Logged before Initialize, so it waits in the queues, while "direct" below is logged
        // after the backends have answered. Expecting both names in this order covers the replay
        // and the straight path.
        analytics.LogEvent("queued", {{"n", 1}});
        engine::Task<void> ready = analytics.Initialize(1.0f);
        Step();
        EXPECT_TRUE(ready.IsCompletedSuccessfully());
        analytics.LogEvent("direct");

        const auto firebase = Lines("firebase");
        const auto appsflyer = Lines("appsflyer");
        // Two lines in both rounds: a Firebase that answers false must not hold back or drop
        // events for the other backend.
        ASSERT_EQ(appsflyer.size(), 2u);
        EXPECT_EQ(appsflyer[0]["name"], "queued");
        EXPECT_EQ(appsflyer[1]["name"], "direct");
        if (firebaseAvailable) {
            ASSERT_EQ(firebase.size(), 2u);
            EXPECT_EQ(firebase[0]["name"], "queued");
        } else {
            EXPECT_TRUE(firebase.empty());
        }
    }
}

TEST_F(AnalyticsBackendsTest, TheAttributionKeyIsASettingWithABuildDefault) {
    EXPECT_FALSE(AppsFlyerManager::DevKeySetting().empty());
    EXPECT_EQ(AppsFlyerManager::AppIdSetting(), "");
    m_paths.Write("settings.json", R"({"appsflyer_dev_key": "from-settings", "appsflyer_app_id": "id1"})");
    // The checks above have already read the settings, so the new file takes effect only after
    // this reset.
    engine::Settings::Reset();
    EXPECT_EQ(AppsFlyerManager::DevKeySetting(), "from-settings");
    EXPECT_EQ(AppsFlyerManager::AppIdSetting(), "id1");
}

TEST(EngineAnalyticsBridgeTest, WritesEveryCallAsAConsoleLine) {
    engine::LogCapture capture;
    Internal::EngineAnalyticsBridge bridge;
    EXPECT_TRUE(bridge.Initialize().Result());
    bridge.LogScreen(std::string("home"));
    bridge.LogScreen(std::nullopt);
    // The name contains a format placeholder, and it must appear unchanged in the output rather
    // than be taken as a format string.
    bridge.LogEvent("shot {0}", ParameterMap{{"gold", 5}, {"vip", true}, {"ratio", 0.5}});
    bridge.PopGameLevel(true);  // no level: nothing
    bridge.PushGameLevel(1, "a");
    bridge.PushGameLevel(2, "b");
    bridge.PopGameLevel(false);
    // The expected list holds one pop line for these two pops: the first reports level 2 and the
    // second adds none.
    bridge.PopGameLevel(true);
    // The console prints the format without a space, unlike the label "Rewarded Interstitial" sent
    // to the SDKs, and leaves out currency and ad unit.
    bridge.LogAdRevenue(AdNetwork::AdMob, "admob", 0.25, "USD", AdFormat::RewardedInterstitial, "u", {});
    std::vector<std::string> lines;
    for (const engine::LogEntry& entry : capture.Entries()) {
        EXPECT_EQ(entry.level, engine::LogLevel::Info);
        lines.push_back(entry.text);
    }
    // ElementsAre demands this exact count and order, so an extra line from any of the calls fails
    // the test.
    EXPECT_THAT(lines, ElementsAre("screen=home", "screen=", "[shot {0}] [gold=5] [vip=True] [ratio=0.5]",
                                   "[Ambrix] PushGameLevel: [levelNo=1] [levelMode=a]",
                                   "[Ambrix] PushGameLevel: [levelNo=2] [levelMode=b]",
                                   "[Ambrix] PopGameLevel: [levelNo=2] [levelMode=b] [winGame=False]",
                                   "[network=admob] revenue=0.25 format=RewardedInterstitial"));
}

class ConversionListenerTest : public testing::EngineTest {
protected:
    ConversionListenerTest() {
        af::AppsFlyer::ResetForTests();
        af::AppsFlyer::SetIsDebug(true);  // the SDK's log function writes only then
        m_listener = &engine::GameObject::Create("listener")->AddComponent<AppsFlyerConversionListener>();
        m_listener->OnAdCampaignDataCallback = [this](const AdCampaigns::AdCampaignData& data) { m_received.push_back(data); };
    }
    ~ConversionListenerTest() override { af::AppsFlyer::ResetForTests(); }

    // Returns the text after the tag for entries that begin with it. The ": " belongs to the
    // match, so a search for onAppOpenAttribution does not pick up onAppOpenAttributionFailure,
    // nor does onConversionDataSuccess pick up its own " error: " line.
    std::vector<std::string> SdkLines(const engine::LogCapture& capture, const std::string& tag) const {
        std::vector<std::string> out;
        for (const engine::LogEntry& entry : capture.Entries())
            if (entry.text.rfind(tag + ": ", 0) == 0) out.push_back(entry.text.substr(tag.size() + 2));
        return out;
    }

    // Not owned here: the component belongs to its game object and is gone once that object is
    // destroyed.
    AppsFlyerConversionListener* m_listener = nullptr;
    std::vector<AdCampaigns::AdCampaignData> m_received;
};

TEST_F(ConversionListenerTest, LongConversionDataIsLoggedInPiecesOf200) {
    engine::LogCapture capture;
    // The JSON around the value takes 15 characters, 13 before it and 2 after, so 435 letters make
    // exactly 450. That splits into 200, 200 and a remainder of 50.
    std::string data = R"({"campaign":")" + std::string(450 - 15, 'c') + R"("})";
    ASSERT_EQ(data.size(), 450u);
    m_listener->onConversionDataSuccess(data);
    const auto pieces = SdkLines(capture, "[Ambrix][AppsFlyer] onConversionDataSuccess");
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].size(), 200u);
    EXPECT_EQ(pieces[1].size(), 200u);
    EXPECT_EQ(pieces[2].size(), 50u);
    EXPECT_EQ(pieces[0] + pieces[1] + pieces[2], data);
    // Empty text yields one empty piece, not an empty list.
    EXPECT_EQ(AppsFlyerConversionListener::Pieces("", 200), std::vector<std::string>{""});
    // The emoji is four bytes in UTF-8 but two units in UTF-16. With a limit of 2 it fills the
    // first piece and "a" goes into the second, whereas counting bytes would give three. The
    // literal is split because a hex escape would otherwise swallow the "a" as another digit.
    EXPECT_EQ(AppsFlyerConversionListener::Pieces("\xF0\x9F\x90\x9F" "a", 2).size(), 2u) << "a fish emoji is two units";
}

TEST_F(ConversionListenerTest, TheFirstRecordThatParsesIsKeptAndReportedOnce) {
    engine::LogCapture capture;
    // A delivery that does not parse leaves the slot empty, so the next good one can still fill
    // it.
    m_listener->onConversionDataSuccess("{not json");
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "[Ambrix][AppsFlyer] onConversionDataSuccess error: "));
    EXPECT_FALSE(m_listener->CampaignData().has_value());

    m_listener->onConversionDataSuccess(
        R"({"media_source":"ads","campaign":"spring","campaign_id":"42","is_first_launch":true,"af_status":"Non-organic"})");
    // Valid as well, but a record is already held, so it neither replaces "spring" nor triggers
    // the callback.
    m_listener->onConversionDataSuccess(R"({"campaign":"other"})");
    ASSERT_EQ(m_received.size(), 1u);
    EXPECT_EQ(m_received[0].Campaign, "spring");
    EXPECT_EQ(m_listener->CampaignData()->Campaign, "spring");
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "[Ambrix][AppsFlyer] CampaignInfo: ads spring 42 True Non-organic"));
    // Three deliveries, the malformed one included, so the raw text is logged whether or not it
    // parses.
    EXPECT_EQ(SdkLines(capture, "[Ambrix][AppsFlyer] onConversionDataSuccess").size(), 3u) << "every delivery is logged";
}

TEST_F(ConversionListenerTest, ARegisteredListenerHearsTheSdkAndTheOtherCallbacksOnlyLog) {
    af::AppsFlyer::InitSdk("key", "", m_listener);
    af::AppsFlyer::StartSdk();
    Step();
    ASSERT_EQ(m_received.size(), 1u);
    EXPECT_EQ(m_received[0].AfStatus, "Organic");

    // Created after the delivery, so it holds only what the three direct calls below write.
    engine::LogCapture capture;
    m_listener->onConversionDataFail("timeout");
    m_listener->onAppOpenAttribution("{}");
    m_listener->onAppOpenAttributionFailure("none");
    EXPECT_THAT(SdkLines(capture, "[Ambrix][AppsFlyer] onConversionDataFail"), ElementsAre("timeout"));
    EXPECT_THAT(SdkLines(capture, "[Ambrix][AppsFlyer] onAppOpenAttribution"), ElementsAre("{}"));
    EXPECT_THAT(SdkLines(capture, "[Ambrix][AppsFlyer] onAppOpenAttributionFailure"), ElementsAre("none"));
    EXPECT_EQ(m_received.size(), 1u);
}

TEST_F(ConversionListenerTest, AListenerThatIsGoneIsNotCalled) {
    af::AppsFlyer::InitSdk("key", "", m_listener);
    engine::GameObject::Destroy(&m_listener->gameObject());
    Step();  // the destroy takes effect at the end of the frame
    af::AppsFlyer::StartSdk();
    Step();
    EXPECT_TRUE(m_received.empty()) << "the listener left the SDK when it was destroyed";
}

TEST(AdCampaignDataTest, ReadsTheRecordAndRefusesWhatIsNotOne) {
    // Three lenient readings at once: the number 7 becomes text, the text "true" becomes a bool,
    // and null counts as absent.
    const auto data = AdCampaigns::AdCampaignData::FromJson(R"({"campaign": 7, "is_first_launch": "true", "campaign_id": null})");
    EXPECT_EQ(data.Campaign, "7");
    EXPECT_TRUE(data.IsFirstLaunch);
    EXPECT_EQ(data.CampaignId, "") << "absent keeps the initial value";
    EXPECT_THROW(AdCampaigns::AdCampaignData::FromJson("[1]"), std::invalid_argument);
    EXPECT_THROW(AdCampaigns::AdCampaignData::FromJson(R"({"campaign": {}})"), std::invalid_argument);
    EXPECT_THROW(AdCampaigns::AdCampaignData::FromJson(R"({"is_first_launch": 3})"), std::invalid_argument);
    // 1e400 is beyond the range of a double, which the JSON library reports with an exception type
    // of its own. Callers must still see invalid_argument, the same as for a wrong shape.
    EXPECT_THROW(AdCampaigns::AdCampaignData::FromJson(R"({"campaign": 1e400})"), std::invalid_argument);
}

}  // namespace
}  // namespace Ambrix
