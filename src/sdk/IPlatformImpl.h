#pragma once
// What a platform offers the SDK beyond the engine: device identifiers, other apps, a socket
// request, native plug-ins.

#include "sdk/TrackingAuthorizationStatus.h"

#include "engine/async/Task.h"

#include <string>
#include <utility>

namespace Ambrix {

class IPlatformImpl {
public:
    virtual ~IPlatformImpl() = default;
    virtual engine::Task<TrackingAuthorizationStatus> RequestTrackingAuthorization() = 0;
    /// The app's version code as text.
    virtual std::string GetVersionCode() = 0;
    virtual void OpenAppSettings() = 0;
    /// The screen size in points (width, height).
    virtual std::pair<int, int> GetScreenSizePt() = 0;
    /// The advertising identifier; empty when there is none.
    virtual engine::Task<std::string> GetAdvertisingId() = 0;
    virtual bool IsApplicationInstalled(const std::string& appId) = 0;
    virtual bool OpenApplication(const std::string& appId) = 0;
    /// Sends `message` to hostName:portNumber and answers the response text.
    virtual engine::Task<std::string> FetchSocket(const std::string& hostName, int portNumber,
                                                  const std::string& message) = 0;
    /// Whether `hostName` can be reached within `timeOutSeconds`.
    virtual engine::Task<bool> TestConnection(const std::string& hostName, float timeOutSeconds) = 0;
    virtual void AddNativePlugin(const std::string& className) = 0;
    virtual void RemoveNativePlugin(const std::string& className) = 0;
};

}  // namespace Ambrix
