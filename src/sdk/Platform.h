#pragma once
// The SDK's static gateway to device services the engine does not offer. On first use it
// makes the desktop platform (PlatformEditor, with a message bridge that answers every call
// with the empty text); UseAndroid puts the Android platform over the companion library in its
// place, as a device build does. Main-thread only.

#include "sdk/IMessageBridge.h"
#include "sdk/IPlatformImpl.h"
#include "sdk/TrackingAuthorizationStatus.h"

#include "engine/async/Task.h"

#include <memory>
#include <string>
#include <utility>

namespace Ambrix {

class Platform {
public:
    /// The message bridge to the native side.
    static std::shared_ptr<IMessageBridge> MessageBridge();
    static void SetMessageBridge(std::shared_ptr<IMessageBridge> bridge);

    /// The app's version name, as the engine reports it.
    static std::string GetVersionName();
    static std::string GetVersionCode();
    static void OpenAppSettings();
    static std::pair<int, int> GetScreenSizePt();
    /// Opens "mailto:<recipient>?subject=<subject>&body=<body>", subject and body
    /// percent-encoded. False when the link was refused.
    static bool SendMail(const std::string& recipient, const std::string& subject, const std::string& body);
    /// The link SendMail opens.
    static std::string MailUrl(const std::string& recipient, const std::string& subject, const std::string& body);
    static engine::Task<TrackingAuthorizationStatus> RequestTrackingAuthorization();
    static engine::Task<std::string> GetAdvertisingId();
    static bool IsApplicationInstalled(const std::string& appId);
    static bool OpenApplication(const std::string& appId);
    static engine::Task<std::string> FetchSocket(const std::string& hostName, int portNumber, const std::string& message);
    static engine::Task<bool> TestConnection(const std::string& hostName, float timeOutSeconds);
    static void AddNativePlugin(const std::string& className);
    static void RemoveNativePlugin(const std::string& className);

    /// Makes a DefaultMessageBridge over the Android transport the message bridge and a
    /// PlatformAndroid over it the implementation.
    static void UseAndroid();
    /// Replaces the implementation (tests).
    static void SetImplementation(std::shared_ptr<IPlatformImpl> impl);
    /// Forgets bridge and implementation; the next use makes the desktop ones again (tests).
    static void Reset();

    /// RFC 3986 percent-encoding of everything but letters, digits and "-._~".
    static std::string EscapeDataString(const std::string& text);

private:
    static IPlatformImpl& Impl();
};

}  // namespace Ambrix
