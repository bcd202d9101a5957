#pragma once
// The platform on Android: everything goes through the message bridge to the companion
// library (tags "Platform_..."), plug-ins through its plug-in manager class.

#include "sdk/IMessageBridge.h"
#include "sdk/IPlatformImpl.h"

#include <memory>
#include <string>

namespace Ambrix {

class PlatformAndroid : public IPlatformImpl {
public:
    /// Over `bridge` (not null).
    explicit PlatformAndroid(std::shared_ptr<IMessageBridge> bridge);

    /// Authorized at once: Android has no such prompt.
    engine::Task<TrackingAuthorizationStatus> RequestTrackingAuthorization() override;
    /// The first non-empty answer of "Platform_getVersionCode", kept from then on.
    std::string GetVersionCode() override;
    /// Throws NotImplementedException.
    void OpenAppSettings() override;
    /// Throws NotImplementedException.
    std::pair<int, int> GetScreenSizePt() override;
    engine::Task<std::string> GetAdvertisingId() override;
    /// True when "Platform_isApplicationInstalled" answers exactly "true".
    bool IsApplicationInstalled(const std::string& appId) override;
    /// True when "Platform_openApplication" answers exactly "true".
    bool OpenApplication(const std::string& appId) override;
    /// Sends {"host_name","port","message"} under "Platform_fetchSocket"; the reply.
    engine::Task<std::string> FetchSocket(const std::string& hostName, int portNumber,
                                          const std::string& message) override;
    /// Sends {"host_name","time_out"} under "Platform_testConnection"; true for "true".
    engine::Task<bool> TestConnection(const std::string& hostName, float timeOutSeconds) override;
    void AddNativePlugin(const std::string& className) override;
    void RemoveNativePlugin(const std::string& className) override;

private:
    static engine::Task<bool> IsTrue(engine::Task<std::string> reply);

    std::shared_ptr<IMessageBridge> _bridge;
    std::string _versionCode;
};

}  // namespace Ambrix
