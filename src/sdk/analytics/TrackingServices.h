#pragma once
// The two device services the Firebase and AppsFlyer bridges ask for while they start: the
// tracking authorisation and the advertising identifier. By default they come from the SDK's
// Platform gateway; the bridges take them as functions so that a test can answer otherwise.

#include "engine/async/Task.h"

#include <functional>
#include <string>

namespace Ambrix::Internal {

struct TrackingServices {
    /// Asks for tracking authorisation; answers true when the status is Authorized.
    std::function<engine::Task<bool>()> RequestTrackingAuthorization;
    /// The device's advertising identifier; empty when there is none.
    std::function<engine::Task<std::string>()> GetAdvertisingId;

    /// Through Platform: RequestTrackingAuthorization (true for Authorized) and GetAdvertisingId.
    static TrackingServices Default();
};

}  // namespace Ambrix::Internal
