/*
 * Checks how the advertising unit ids are put together from built-in values and the settings file.
 * The fixture points the application at a temporary directory, and Write() puts JSON there and
 * loads it before FromSettings() is called. A key that is missing or has the wrong type keeps the
 * built-in value.
 */
#include "sdk/ads/AdMobAccountSettings.h"

#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/app/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace Ambrix {
namespace {

class AdMobAccountSettingsTest : public ::testing::Test {
protected:
    AdMobAccountSettingsTest() {
        m_dir = std::filesystem::temp_directory_path() / "reefshot-admob-account-settings";
        std::filesystem::create_directories(m_dir);
        // Has to come before Write(), which asks Settings for its file path.
        engine::Application::ConfigurePaths(m_dir.string());
        engine::Settings::Reset();
    }
    ~AdMobAccountSettingsTest() override {
        engine::Settings::Reset();
        engine::Application::Reset();
        std::filesystem::remove_all(m_dir);
    }
    void Write(const std::string& json) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load() reads it.
        std::ofstream(std::filesystem::path(engine::Settings::FilePath())) << json;
        engine::Settings::Load();
    }
    std::filesystem::path m_dir;
};

TEST_F(AdMobAccountSettingsTest, TheBuildCarriesABannerAnInterstitialAndARewardedUnit) {
    // Nothing was written, so these are the built-in values alone.
    AdMobAccountSettings s = AdMobAccountSettings::FromSettings();
    EXPECT_TRUE(s.bannerAdId && !s.bannerAdId->empty());
    EXPECT_TRUE(s.interstitialAdId && !s.interstitialAdId->empty());
    EXPECT_TRUE(s.rewardedAdId && !s.rewardedAdId->empty());
    EXPECT_FALSE(s.rectAdId);
    EXPECT_FALSE(s.appOpenAdId);
    EXPECT_FALSE(s.rewardedInterstitialAdId);
    EXPECT_TRUE(s.testDeviceIds.empty());
}

TEST_F(AdMobAccountSettingsTest, TheSettingsFileReplacesRemovesAndAddsUnits) {
    // One key for each case: a text replaces the banner, null removes the interstitial and an
    // empty text adds an app-open unit.
    Write(R"({"admob_banner_id": "acct/banner", "admob_interstitial_id": null, "admob_app_open_id": "",
              "admob_test_device_ids": ["A1", "B2"]})");
    AdMobAccountSettings s = AdMobAccountSettings::FromSettings();
    EXPECT_EQ(s.bannerAdId, "acct/banner");
    EXPECT_FALSE(s.interstitialAdId) << "null takes the unit away";
    EXPECT_EQ(s.appOpenAdId, "") << "an empty id is still a unit";
    EXPECT_EQ(s.testDeviceIds, (std::vector<std::string>{"A1", "B2"}));
}

TEST_F(AdMobAccountSettingsTest, AWrongTypeIsRefusedWithoutPrintingTheValue) {
    Write(R"({"admob_rewarded_id": 12345678, "admob_test_device_ids": "C3"})");
    engine::LogCapture log;
    AdMobAccountSettings s = AdMobAccountSettings::FromSettings();
    // The number is not turned into text; the built-in id stays in use.
    EXPECT_TRUE(s.rewardedAdId && *s.rewardedAdId != "12345678");
    // A single text is not taken as a list of one device.
    EXPECT_TRUE(s.testDeviceIds.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "admob_rewarded_id"));
    for (const engine::LogEntry& e : log.Entries()) EXPECT_EQ(e.text.find("12345678"), std::string::npos) << e.text;
}

}  // namespace
}  // namespace Ambrix
