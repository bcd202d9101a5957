/*
 * Gives both banner factories a new NullBannerAd per call and keeps that class's header out of
 * AdsTestSupport.h.
 */
#include "AdsTestSupport.h"

#include "sdk/ads/NullBannerAd.h"

namespace Ambrix::testing {

std::shared_ptr<IBannerAd> ScriptedAdBridge::CreateBannerAd() { return std::make_shared<NullBannerAd>(); }
std::shared_ptr<IBannerAd> ScriptedAdBridge::CreateRectAd() { return std::make_shared<NullBannerAd>(); }

}  // namespace Ambrix::testing
