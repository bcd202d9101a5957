#pragma once
// The answer of a tracking-authorisation request.

namespace Ambrix {

enum class TrackingAuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

}  // namespace Ambrix
