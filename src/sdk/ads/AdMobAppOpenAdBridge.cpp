/*
 * Supplies the app-open load and show calls to the shared full-screen flow, which handles events
 * and outcomes.
 */
#include "sdk/ads/AdMobAppOpenAdBridge.h"

#include "engine/app/Screen.h"

namespace Ambrix::Internal {

namespace admob = engine::standin::admob;

AdMobAppOpenAdBridge::AdMobAppOpenAdBridge(std::string id, IAdMobAdListener& listener)
    : AdMobFullScreenAdBridge(std::move(id), listener, AdFormat::AppOpen, false) {}

void AdMobAppOpenAdBridge::RequestAd(LoadCallback callback) {
    // The orientation is read at each request, so a later load follows a rotation. A square screen
    // counts as landscape; 1080 by 1920 gives Portrait.
    admob::ScreenOrientation orientation = engine::Screen::width() >= engine::Screen::height()
                                               ? admob::ScreenOrientation::LandscapeLeft
                                               : admob::ScreenOrientation::Portrait;
    admob::AppOpenAd::Load(_id, orientation, admob::AdRequest{}, std::move(callback));
}

void AdMobAppOpenAdBridge::ShowAd(admob::AppOpenAd& ad) { ad.Show(); }

}  // namespace Ambrix::Internal
