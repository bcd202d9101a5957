/*
 * Checks how the ad network settings are read, from one line of key=value text and from the
 * settings file. The text tests hand Parse a text, some with a base, and look at the ok flag,
 * error and settings it returns. The file tests share a fixture that points the application at a
 * temporary folder; each writes a JSON file, reloads Settings and then calls FromSettings. The two
 * readers refuse differently: one bad part makes Parse give back the untouched base, while
 * FromSettings keeps the good keys and uses the default for each bad one.
 */
#include "platform/admob/AdNetworkSettings.h"

#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/app/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace engine::standin::admob {
namespace {

TEST(AdNetworkSettingsParse, AcceptsEveryKeyAndKeepsTheRest) {
    // The blanks at both ends and before latency are part of the test: they must not end up in a
    // key or in the last value, "ABC".
    auto r = AdNetworkSettings::Parse(
        " fill=0.8, latency=0.25,error=network,close=1.5,reward=3,rewardlag=0.2,autoclose=1,refresh=30,"
        "scale=2,seed=42,device=ABC ");
    ASSERT_TRUE(r.ok) << r.error;
    const AdNetworkSettings& s = r.settings;
    EXPECT_DOUBLE_EQ(s.fillRate, 0.8);
    EXPECT_DOUBLE_EQ(s.latencySeconds, 0.25);
    EXPECT_EQ(s.errorCode, 2);
    EXPECT_EQ(s.errorMessage, "Network error.");
    EXPECT_DOUBLE_EQ(s.closeDelaySeconds, 1.5);
    EXPECT_DOUBLE_EQ(s.rewardSeconds, 3);
    EXPECT_DOUBLE_EQ(s.rewardLagSeconds, 0.2);
    EXPECT_DOUBLE_EQ(s.autoCloseSeconds, 1);
    EXPECT_DOUBLE_EQ(s.bannerRefreshSeconds, 30);
    EXPECT_DOUBLE_EQ(s.deviceScale, 2);
    EXPECT_EQ(s.seed, 42u);
    EXPECT_EQ(s.deviceId, "ABC");

    auto partial = AdNetworkSettings::Parse("latency=2");
    ASSERT_TRUE(partial.ok);
    EXPECT_DOUBLE_EQ(partial.settings.latencySeconds, 2);
    // No base is passed here, so a key the text leaves out must equal that of a
    // default-constructed AdNetworkSettings.
    EXPECT_DOUBLE_EQ(partial.settings.fillRate, AdNetworkSettings{}.fillRate);
}

TEST(AdNetworkSettingsParse, BlankTextChangesNothing) {
    AdNetworkSettings base;
    base.fillRate = 0.3;
    for (const char* text : {"", "   "}) {
        auto r = AdNetworkSettings::Parse(text, base);
        EXPECT_TRUE(r.ok);
        EXPECT_DOUBLE_EQ(r.settings.fillRate, 0.3);
    }
}

TEST(AdNetworkSettingsParse, AutocloseOffMeansNever) {
    auto r = AdNetworkSettings::Parse("autoclose=off");
    ASSERT_TRUE(r.ok);
    // "off" is stored as a negative number of seconds. Only the sign is checked, so the exact
    // value is free to change.
    EXPECT_LT(r.settings.autoCloseSeconds, 0);
}

struct BadCase {
    const char* text;
    const char* named;  ///< what the message must mention
};

class AdNetworkSettingsRefusal : public ::testing::TestWithParam<BadCase> {};

TEST_P(AdNetworkSettingsRefusal, NamesTheBadPartAndKeepsTheBase) {
    AdNetworkSettings base;
    base.fillRate = 0.4;
    base.latencySeconds = 0.7;
    // In the first case fill=0.9 is valid and stands before the bad latency, yet the result must
    // still hold 0.4 from the base.
    auto r = AdNetworkSettings::Parse(GetParam().text, base);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(GetParam().named), std::string::npos) << r.error;
    // All or nothing: the good parts before the bad one are not applied either.
    EXPECT_DOUBLE_EQ(r.settings.fillRate, 0.4);
    EXPECT_DOUBLE_EQ(r.settings.latencySeconds, 0.7);
}

// Part numbers in messages count from 1, and a trailing comma makes an empty last part:
// "fill=0.2," fails on part 2. 1e400 is too large for a double and is refused in the same words as
// nan.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdNetworkSettingsRefusal,
    ::testing::Values(BadCase{"fill=0.9,latency=abc", "latency=abc"}, BadCase{"fill=1.5", "fill=1.5"},
                      BadCase{"fill=-0.1", "between 0 and 1"}, BadCase{"fill", "key=value"},
                      BadCase{"fill=", "has no value"}, BadCase{"=3", "no key"},
                      BadCase{"speed=2", "speed=2"}, BadCase{"fill=0.2,,latency=1", "part 2 is empty"},
                      BadCase{"fill=0.2,", "part 2 is empty"}, BadCase{"fill=0.2,fill=0.3", "more than once"},
                      BadCase{"error=oops", "nofill"}, BadCase{"seed=-4", "seed=-4"},
                      BadCase{"latency=nan", "not a number"}, BadCase{"latency=1e400", "not a number"},
                      BadCase{"latency=0.5s", "latency=0.5s"}, BadCase{"refresh=-1", "0 or more"}));

class AdNetworkSettingsFile : public ::testing::Test {
protected:
    AdNetworkSettingsFile() {
        m_dir = std::filesystem::temp_directory_path() /
                ("reefshot-ads-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::create_directories(m_dir);
        Application::ConfigurePaths(m_dir.string());
        Settings::Reset();
    }
    ~AdNetworkSettingsFile() override {
        // Both resets come before the folder goes, so no later test sees the values or paths set
        // here.
        Settings::Reset();
        Application::Reset();
        std::filesystem::remove_all(m_dir);
    }
    void Write(const std::string& json) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load reads it.
        std::ofstream(std::filesystem::path(Settings::FilePath())) << json;
        Settings::Load();
    }
    std::filesystem::path m_dir;
};

TEST_F(AdNetworkSettingsFile, ReadsNumbersAndTextsFromTheSettingsFile) {
    // ads_latency is a JSON string on purpose: a number in quotes must be read like a plain one.
    Write(R"({"ads_fill": 0.25, "ads_latency": "1.5", "ads_error": "internal", "ads_seed": 9})");
    AdNetworkSettings s = AdNetworkSettings::FromSettings();
    EXPECT_DOUBLE_EQ(s.fillRate, 0.25);
    EXPECT_DOUBLE_EQ(s.latencySeconds, 1.5);
    EXPECT_EQ(s.errorCode, 0);
    EXPECT_EQ(s.seed, 9u);
}

TEST_F(AdNetworkSettingsFile, ABadValueIsLoggedAndKeepsItsDefault) {
    // Two ways of being bad beside one good key: 3 is a number outside 0 to 1, and [1] is an
    // array. ads_close must still be applied.
    Write(R"({"ads_fill": 3, "ads_latency": [1], "ads_close": 1})");
    LogCapture log;
    AdNetworkSettings s = AdNetworkSettings::FromSettings();
    EXPECT_DOUBLE_EQ(s.fillRate, AdNetworkSettings{}.fillRate);
    EXPECT_DOUBLE_EQ(s.latencySeconds, AdNetworkSettings{}.latencySeconds);
    EXPECT_DOUBLE_EQ(s.closeDelaySeconds, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "ads_fill"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "ads_latency"));
}

TEST_F(AdNetworkSettingsFile, ABadValueIsToldOfOnceHoweverOftenTheSettingsAreRead) {
    Write(R"({"ads_refresh": "every so often"})");
    LogCapture log;
    for (int reading = 0; reading < 3; ++reading) (void)AdNetworkSettings::FromSettings();
    int told = 0;
    // Entries of every level are counted, so a repeat at another level would fail the test too.
    for (const auto& e : log.Entries()) told += e.text.find("ads_refresh") != std::string::npos ? 1 : 0;
    EXPECT_EQ(told, 1);
}

}  // namespace
}  // namespace engine::standin::admob
