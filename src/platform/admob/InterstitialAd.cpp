/*
 * Makes interstitials through the shared full-screen load and show path, and shows them with no
 * reward callback, since this kind pays none.
 */
#include "platform/admob/InterstitialAd.h"

namespace engine::standin::admob {

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback callback) {
    LoadAs<InterstitialAd>(AdKind::Interstitial, adUnitId, std::move(callback),
                           [](const ResponseInfo& info) { return std::make_shared<InterstitialAd>(info); });
}

void InterstitialAd::Show() { ShowWith(nullptr); }

}  // namespace engine::standin::admob
