#include "sdk/analytics/TrackingServices.h"

namespace Ambrix::Internal {

TrackingServices TrackingServices::Default() {
    TrackingServices services;
    services.RequestTrackingAuthorization = [] { return engine::Task<bool>::FromResult(true); };
    services.GetAdvertisingId = [] { return engine::Task<std::string>::FromResult(std::string()); };
    return services;
}

}  // namespace Ambrix::Internal
