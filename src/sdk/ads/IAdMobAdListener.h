#pragma once
// Told by every AdMob unit bridge about each paid impression, in the network's own terms.

#include "sdk/analytics/AdFormat.h"

#include <cstdint>
#include <string>

namespace Ambrix::Internal {

class IAdMobAdListener {
public:
    virtual ~IAdMobAdListener() = default;
    /// One impression earned `value` millionths of `currencyCode`; `adSourceName` is the ad
    /// source that served it (empty when unknown).
    virtual void OnAdPaid(std::int64_t value, const std::string& currencyCode, AdFormat format,
                          const std::string& adUnit, const std::string& adSourceName) = 0;
};

}  // namespace Ambrix::Internal
