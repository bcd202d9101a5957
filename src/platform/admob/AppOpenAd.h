#pragma once
// An app-open advertisement of the stand-in network: shown when the app comes to the front; it
// behaves like an interstitial with a welcome-back look.

#include "platform/admob/AdRequest.h"
#include "platform/admob/AdSize.h"
#include "platform/admob/FullScreenAd.h"

namespace engine::standin::admob {

class AppOpenAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd> ad, const LoadAdError* error)>;

    /// Requests an app-open advertisement for `adUnitId` in `orientation`.
    static void Load(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest& request,
                     LoadCallback callback);
    /// Puts it on screen; a failure is raised as OnAdFullScreenContentFailed.
    void Show();

    AppOpenAd(ResponseInfo info, ScreenOrientation orientation)
        : FullScreenAd(AdKind::AppOpen, std::move(info)), m_orientation(orientation) {}
    ScreenOrientation orientation() const { return m_orientation; }

private:
    ScreenOrientation m_orientation;
};

}  // namespace engine::standin::admob
