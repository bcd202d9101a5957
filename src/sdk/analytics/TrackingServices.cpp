/*
 * Wires the two tracking services to the Platform gateway, narrowing the authorisation status to a
 * bool on the way.
 */
#include "sdk/analytics/TrackingServices.h"

#include "sdk/Platform.h"

namespace Ambrix::Internal {
namespace {

engine::Task<bool> RequestAuthorizedThroughPlatform() {
    const TrackingAuthorizationStatus status = co_await Platform::RequestTrackingAuthorization();
    // Any status other than Authorized, whatever the reason, becomes false.
    co_return status == TrackingAuthorizationStatus::Authorized;
}

}  // namespace

TrackingServices TrackingServices::Default() {
    TrackingServices services;
    services.RequestTrackingAuthorization = [] { return RequestAuthorizedThroughPlatform(); };
    services.GetAdvertisingId = [] { return Platform::GetAdvertisingId(); };
    return services;
}

}  // namespace Ambrix::Internal
