#include "platform/admob/AdNetworkTestSupport.h"

#include "platform/admob/BannerStrip.h"
#include "platform/admob/BannerView.h"

#include <gtest/gtest.h>

namespace engine::standin::admob::testing {
namespace {

class BannerViewTest : public NetworkFixture {
protected:
    /// Counts what `banner` raises.
    void Watch(BannerView& banner) {
        // The counters live in the fixture, which outlives the banners made inside a test body, so
        // the captured pointer stays valid.
        banner.OnBannerAdLoaded.Add([this] { ++loaded; });
        banner.OnBannerAdLoadFailed.Add([this](const LoadAdError& e) { failures.push_back(e.GetMessage()); });
        banner.OnAdPaid.Add([this](const AdValue& v) { paid.push_back(v.value); });
    }
    int loaded = 0;
    std::vector<std::string> failures;
    std::vector<int64_t> paid;
};

TEST_F(BannerViewTest, AFilledBannerDrawsAStripAtTheBottomAndIsPaidOnce) {
    BannerView banner("banner-unit", AdSize::Banner(), AdPosition::Bottom);
    Watch(banner);
    banner.LoadAd(AdRequest{});
    EXPECT_FALSE(banner.StripVisible());
    ASSERT_TRUE(RunUntil([&] { return loaded == 1 && !paid.empty(); }));
    EXPECT_TRUE(banner.StripVisible());
    float scale = m_network.DeviceScale();
    EXPECT_FLOAT_EQ(banner.GetWidthInPixels(), 320 * scale);
    EXPECT_FLOAT_EQ(banner.GetHeightInPixels(), 50 * scale);
    Rect r = banner.ScreenRect();
    // Centred across the width and flush with the lower edge. With a scale of 2 the strip would be
    // 640 wide, with x at 640 and y running from 980 to 1080.
    EXPECT_FLOAT_EQ(r.x, (1920 - 320 * scale) / 2);
    EXPECT_FLOAT_EQ(r.y + r.height, 1080);
    EXPECT_EQ(paid, std::vector<int64_t>{m_network.ImpressionValue(AdKind::Banner)});
}

TEST_F(BannerViewTest, PlacementFollowsTopBottomAndDpPoints) {
    BannerView banner("banner-unit", AdSize::MediumRectangle(), AdPosition::Top);
    banner.LoadAd(AdRequest{});
    ASSERT_TRUE(RunUntil([&] { return banner.IsLoaded(); }));
    float scale = m_network.DeviceScale();
    EXPECT_FLOAT_EQ(banner.ScreenRect().y, 0);
    banner.SetPosition(AdPosition::Bottom);
    // y is the top edge measured downwards, so a 250 dp banner at the bottom starts its own height
    // above 1080.
    EXPECT_FLOAT_EQ(banner.ScreenRect().y, 1080 - 250 * scale);
    banner.SetPosition(10, 20);
    EXPECT_FLOAT_EQ(banner.ScreenRect().x, 10 * scale);
    EXPECT_FLOAT_EQ(banner.ScreenRect().y, 20 * scale);
}

TEST_F(BannerViewTest, AHiddenBannerIsPaidWhenItIsFirstShown) {
    BannerView banner("banner-unit", AdSize::Banner(), AdPosition::Bottom);
    Watch(banner);
    // Hidden before the load, so the creative arrives without ever having been on screen. Payment
    // must wait for the first Show.
    banner.Hide();
    banner.LoadAd(AdRequest{});
    ASSERT_TRUE(RunUntil([&] { return loaded == 1; }));
    Run(0.2);
    EXPECT_FALSE(banner.StripVisible());
    EXPECT_TRUE(paid.empty());
    banner.Show();
    Frame();
    EXPECT_TRUE(banner.StripVisible());
    EXPECT_EQ(paid.size(), 1u);
    banner.Hide();
    banner.Show();
    Frame();
    EXPECT_EQ(paid.size(), 1u) << "showing the same creative again is not a new impression";
}

TEST_F(BannerViewTest, RefreshesLoadAgainAndAFailedRefreshKeepsTheCreative) {
    AdNetworkSettings s = QuietSettings();
    s.bannerRefreshSeconds = 30;
    m_network.SetSettings(s);
    BannerView banner("banner-unit", AdSize::Banner(), AdPosition::Bottom);
    Watch(banner);
    banner.LoadAd(AdRequest{});
    ASSERT_TRUE(RunUntil([&] { return loaded == 1; }));
    // The refresh is due 30 s after the load: at 29 s there is still one load, at 30.5 s there are
    // two.
    Run(29);
    EXPECT_EQ(loaded, 1);
    Run(1.5);
    EXPECT_EQ(loaded, 2);
    m_network.SetFillRate(0);
    // Covers the next refresh, which now finds no fill. The old creative stays up and is not paid
    // again, so two payments remain: the first load and the good refresh.
    Run(30.5);
    EXPECT_EQ(failures, std::vector<std::string>{"No fill."});
    EXPECT_TRUE(banner.StripVisible());
    EXPECT_EQ(paid.size(), 2u);
}

TEST_F(BannerViewTest, ADestroyedBannerDrawsNothingAndRaisesNothing) {
    BannerView banner("banner-unit", AdSize::Banner(), AdPosition::Bottom);
    Watch(banner);
    banner.LoadAd(AdRequest{});
    // The load is still under way at this point. The second that follows is far longer than its
    // 0.1 s latency, so a late answer would be counted.
    banner.Destroy();
    Run(1);
    EXPECT_EQ(loaded, 0);
    EXPECT_FALSE(banner.StripVisible());
}

TEST(AdSizeTest, TheAdaptiveBannerSpansTheScreenWithABoundedHeight) {
    Screen::Reset();
    AdNetworkSettings s;
    s.deviceScale = 2.625;
    AdNetwork network(s);
    AdSize full = AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::kFullWidth);
    // 1920 / 2.625 is 731.4, cut to 731 dp. The screen is 411.4 dp high and 15 percent of that is
    // 61.7, so the height must lie between 32 and 61.
    EXPECT_EQ(full.width, static_cast<int>(1920 / 2.625));
    EXPECT_GE(full.height, 32);
    EXPECT_LE(full.height, static_cast<int>(1080 / 2.625 * 0.15f));
    EXPECT_EQ(AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(320).height, 50);
}

}  // namespace
}  // namespace engine::standin::admob::testing
