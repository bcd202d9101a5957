/*
 * Answers every request on the spot, with an already finished task or a newly made do-nothing
 * unit, so code that awaits the bridge goes on without waiting for a network.
 */
#include "sdk/ads/NullAdsBridge.h"

#include "sdk/ads/NullBannerAd.h"
#include "sdk/ads/NullFullScreenAd.h"

namespace Ambrix {

// The listener is neither named nor kept, so no paid impression reaches it from here.
engine::Task<bool> NullAdsBridge::Initialize(IAdListener&) { return engine::Task<bool>::FromResult(true); }
engine::Task<void> NullAdsBridge::OpenInspector() { return engine::Task<void>::CompletedTask(); }
std::shared_ptr<IBannerAd> NullAdsBridge::CreateBannerAd() { return std::make_shared<NullBannerAd>(); }
// A separate object from the banner's, so placing one leaves the other where it was.
std::shared_ptr<IBannerAd> NullAdsBridge::CreateRectAd() { return std::make_shared<NullBannerAd>(); }
std::shared_ptr<IFullScreenAd> NullAdsBridge::CreateAppOpenAd() { return std::make_shared<NullFullScreenAd>(); }
std::shared_ptr<IFullScreenAd> NullAdsBridge::CreateInterstitialAd() { return std::make_shared<NullFullScreenAd>(); }
std::shared_ptr<IFullScreenAd> NullAdsBridge::CreateRewardedInterstitialAd() {
    return std::make_shared<NullFullScreenAd>();
}
std::shared_ptr<IFullScreenAd> NullAdsBridge::CreateRewardedAd() { return std::make_shared<NullFullScreenAd>(); }

}  // namespace Ambrix
