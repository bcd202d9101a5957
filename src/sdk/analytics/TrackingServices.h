#pragma once
// The two device services the Firebase and AppsFlyer bridges ask for while they start: the
// tracking authorisation and the advertising identifier. The bridges take them as functions so
// that a device build (and a test) can answer differently from the desktop.

#include "engine/async/Task.h"

#include <functional>
#include <string>

namespace Ambrix::Internal {

struct TrackingServices {
    /// Asks for tracking authorisation; answers true when the status is Authorized.
    std::function<engine::Task<bool>()> RequestTrackingAuthorization;
    /// The device's advertising identifier; empty when there is none.
    std::function<engine::Task<std::string>()> GetAdvertisingId;

    /// What the desktop answers: authorised (there is no prompt), no advertising identifier.
    static TrackingServices Default();
};

}  // namespace Ambrix::Internal
