#pragma once
// Told by a network bridge about every paid impression.

#include "sdk/analytics/AdFormat.h"
#include "sdk/analytics/AdNetwork.h"

#include <string>

namespace Ambrix {

class IAdListener {
public:
    virtual ~IAdListener() = default;
    /// One impression earned `revenue` units of `currencyCode`.
    virtual void OnAdPaid(AdNetwork mediationNetwork, const std::string& monetizationNetwork, double revenue,
                          const std::string& currencyCode, AdFormat format, const std::string& adUnit) = 0;
};

}  // namespace Ambrix
