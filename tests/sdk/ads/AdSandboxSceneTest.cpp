#include "AdsTestSupport.h"

#include "sdk/ads/AdSandboxDirector.h"
#include "sdk/ads/AdSandboxScene.h"

#include "engine/core/GameObject.h"
#include "platform/admob/AdNetwork.h"

#include <algorithm>

namespace Ambrix::testing {
namespace {

namespace admob = engine::standin::admob;

class AdSandboxSceneTest : public NetworkFixture {
protected:
    AdSandboxSceneTest() : NetworkFixture(Settings()) {}
    // Static because the base class is constructed from its result, before this object's own part
    // exists.
    static admob::AdNetworkSettings Settings() {
        admob::AdNetworkSettings s;  // the run's defaults: half a second to load
        s.bannerRefreshSeconds = 0;
        return s;
    }
    bool HasLine(const AdSandboxDirector& d, const std::string& line) {
        return std::find(d.lines().begin(), d.lines().end(), line) != d.lines().end();
    }
};

TEST_F(AdSandboxSceneTest, ShowsAnInterstitialWithinThreeSecondsThenARewardedOne) {
    RegisterAdSandboxScene();
    RegisterAdSandboxScene();  // idempotent
    m_engine.LoadSceneNow(kAdSandboxScene);
    Run(3);
    ASSERT_TRUE(m_network.OverlayVisible());
    EXPECT_EQ(m_network.ShowingKind(), admob::AdKind::Interstitial);

    AdSandboxDirector* director = m_engine.FindObjectOfType<AdSandboxDirector>();
    ASSERT_NE(director, nullptr);
    ASSERT_TRUE(RunUntil([&] { return m_network.ShowingKind() == admob::AdKind::Rewarded; }, 8));
    EXPECT_TRUE(HasLine(*director, "Interstitial: Completed"));
    // The empty check comes first because back() on an empty vector is undefined. Waiting for the
    // last line means the rewarded show has ended before the reward is counted.
    ASSERT_TRUE(RunUntil([&] { return !director->lines().empty() && director->lines().back() == "Rewarded: Completed"; },
                         10));
    EXPECT_TRUE(HasLine(*director, "Ad network started"));
    EXPECT_TRUE(HasLine(*director, "Banner loaded"));
    EXPECT_EQ(m_network.stats().rewards, 1);
}

}  // namespace
}  // namespace Ambrix::testing
