/*
 * Makes app-open advertisements through the shared full-screen load and show path, carrying the
 * requested orientation into the object created on a fill.
 */
#include "platform/admob/AppOpenAd.h"

namespace engine::standin::admob {

void AppOpenAd::Load(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest&,
                     LoadCallback callback) {
    LoadAs<AppOpenAd>(AdKind::AppOpen, adUnitId, std::move(callback), [orientation](const ResponseInfo& info) {
        return std::make_shared<AppOpenAd>(info, orientation);
    });
}

void AppOpenAd::Show() { ShowWith(nullptr); }

}  // namespace engine::standin::admob
