// The stand-in attribution SDK: start, events and revenue in events.jsonl, the developer key kept
// out of every line, and conversion data for a registered listener.

#include "platform/appsflyer/AppsFlyer.h"

#include "engine/app/Log.h"
#include "platform/common/EventLog.h"
#include "platform/firebase/StandinTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace engine::standin::appsflyer {
namespace {

using common::EventLog;

class AppsFlyerTest : public engine::testing::EngineTest {
protected:
    // The SDK keeps its state in static members, so it is reset before and after each test;
    // otherwise a started SDK or a listener would carry over.
    AppsFlyerTest() { AppsFlyer::ResetForTests(); }
    ~AppsFlyerTest() override { AppsFlyer::ResetForTests(); }

    std::vector<nlohmann::json> Written() {
        // Events may still be waiting to be written, so they are flushed before the file is read
        // back.
        AppsFlyer::Events().Flush();
        return engine::testing::ReadJsonLines(EventLog::FilePath());
    }

    // Each callback puts its own prefix before the text, so one list shows both which callback ran
    // and what it was given.
    struct Listener : IAppsFlyerConversionData {
        std::vector<std::string> received;
        void onConversionDataSuccess(const std::string& data) override { received.push_back("success:" + data); }
        void onConversionDataFail(const std::string& e) override { received.push_back("fail:" + e); }
        void onAppOpenAttribution(const std::string& d) override { received.push_back("open:" + d); }
        void onAppOpenAttributionFailure(const std::string& e) override { received.push_back("open_fail:" + e); }
    };
};

TEST_F(AppsFlyerTest, SendsOnlyOnceStartedAndNeverWritesTheKey) {
    // Starts before debug mode is switched on, so the log lines of the whole run are searched for
    // the key.
    LogCapture capture;
    AppsFlyer::SetIsDebug(true);
    // Before the start the two calls differ: an event is dropped without an exception, while ad
    // revenue throws std::logic_error. Neither may leave a line, which the count of two below
    // confirms.
    AppsFlyer::SendEvent("early", {});
    EXPECT_THROW(AppsFlyer::LogAdRevenue({"admob", MediationNetwork::GoogleAdMob, "USD", 0.01}, {}), std::logic_error);

    AppsFlyer::InitSdk("secret-dev-key", "app.id", nullptr);
    AppsFlyer::StartSdk();
    AppsFlyer::SendEvent("level_up", {{"level", "3"}});
    AppsFlyer::LogAdRevenue({"admob", MediationNetwork::GoogleAdMob, "USD", 0.01}, {{"ad_unit", "u1"}});
    const auto lines = Written();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "level_up");
    EXPECT_EQ(lines[0]["values"]["level"], "3");
    EXPECT_EQ(lines[1]["call"], "ad_revenue");
    EXPECT_EQ(lines[1]["mediation_network"], "google_admob");
    EXPECT_DOUBLE_EQ(lines[1]["revenue"].get<double>(), 0.01);

    // The raw text is searched rather than the parsed fields, so the key would be found anywhere
    // in the file.
    std::ifstream in(EventLog::FilePath());
    std::stringstream file;
    file << in.rdbuf();
    EXPECT_EQ(file.str().find("secret-dev-key"), std::string::npos);
    for (const LogEntry& entry : capture.Entries()) EXPECT_EQ(entry.text.find("secret-dev-key"), std::string::npos);
}

TEST_F(AppsFlyerTest, WithoutADeveloperKeyTheSdkNeverStarts) {
    LogCapture capture;
    AppsFlyer::InitSdk("", "", nullptr);
    // A missing key does not throw: the SDK stays stopped and an error in the log says why.
    AppsFlyer::StartSdk();
    EXPECT_FALSE(AppsFlyer::IsStarted());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "no developer key"));
}

TEST_F(AppsFlyerTest, AListenerGetsConversionDataInTheFrameAfterTheStart) {
    Listener listener;
    // Only the listener's address is passed, so it has to live until the step that delivers the
    // data.
    AppsFlyer::InitSdk("key", "", &listener);
    AppsFlyer::StartSdk();
    EXPECT_TRUE(listener.received.empty()) << "callbacks never run inside the start";
    Step();
    ASSERT_EQ(listener.received.size(), 1u);
    EXPECT_NE(listener.received[0].find("\"af_status\":\"Organic\""), std::string::npos);
}

TEST_F(AppsFlyerTest, ConversionDataComesFromTheSettingsWhenGiven) {
    m_paths.Write("settings.json", R"({"appsflyer_conversion_data": {"campaign": "c1", "af_status": "Non-organic"}})");
    // Drops the settings already in memory, so the file just written is read when the SDK asks for
    // the conversion data.
    Settings::Reset();
    Listener listener;
    AppsFlyer::InitSdk("key", "", &listener);
    AppsFlyer::StartSdk();
    Step();
    ASSERT_EQ(listener.received.size(), 1u);
    // "success:" is eight characters long, so cutting them off leaves the JSON that the listener
    // was given.
    EXPECT_EQ(nlohmann::json::parse(listener.received[0].substr(8))["campaign"], "c1");
}

}  // namespace
}  // namespace engine::standin::appsflyer
