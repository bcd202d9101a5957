#pragma once
// Wrapping units in their auto-load wrapper (see AutoLoadAd).

#include "sdk/ads/AutoLoadAd.h"

#include <memory>

namespace Ambrix {

class AdExtensions {
public:
    /// `ad` wrapped so that it loads by itself.
    static std::shared_ptr<IAd> AutoLoad(std::shared_ptr<IAd> ad) { return std::make_shared<AutoLoadAd>(std::move(ad)); }
    static std::shared_ptr<IBannerAd> AutoLoad(std::shared_ptr<IBannerAd> ad) {
        return std::make_shared<AutoLoadBannerAd>(std::move(ad));
    }
    static std::shared_ptr<IFullScreenAd> AutoLoad(std::shared_ptr<IFullScreenAd> ad) {
        return std::make_shared<AutoLoadFullScreenAd>(std::move(ad));
    }
};

}  // namespace Ambrix
