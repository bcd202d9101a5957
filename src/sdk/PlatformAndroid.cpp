/*
 * Turns platform requests into tagged calls on the message bridge and reads the text replies.
 * Simple arguments go as plain text, while requests with several values are packed into a JSON
 * object by ToText. Quick queries use the blocking Call; the device id and the network requests
 * use CallAsync and finish when the reply arrives. Plug-in calls bypass the bridge, and two
 * operations throw.
 */
#include "sdk/PlatformAndroid.h"

#include "sdk/NotImplementedException.h"

#include "platform/android/JavaPluginManager.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>
#include <utility>

namespace Ambrix {

namespace {

// Texts that are not UTF-8 are sent with replacement characters rather than refused.
std::string ToText(const nlohmann::ordered_json& request) {
    return request.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// A float as its shortest decimal form (0.1f as 0.1, not 0.100000001490116).
nlohmann::ordered_json FloatValue(float value) {
    // JSON has no number for infinity or NaN, so these go out as null.
    if (!std::isfinite(value)) return nullptr;
    // Parsed back to a double so that the request carries a number and not a quoted string.
    return std::stod(fmt::format("{}", value));
}

}  // namespace

PlatformAndroid::PlatformAndroid(std::shared_ptr<IMessageBridge> bridge) : _bridge(std::move(bridge)) {
    // Tests the member because the parameter has already been moved from. Later methods use the
    // bridge without checking it again.
    if (!_bridge) throw std::invalid_argument("PlatformAndroid needs a message bridge");
}

engine::Task<TrackingAuthorizationStatus> PlatformAndroid::RequestTrackingAuthorization() {
    return engine::Task<TrackingAuthorizationStatus>::FromResult(TrackingAuthorizationStatus::Authorized);
}

std::string PlatformAndroid::GetVersionCode() {
    // An empty reply leaves the field empty, so the next call asks the bridge again; a non-empty
    // one ends the asking.
    if (_versionCode.empty()) _versionCode = _bridge->Call("Platform_getVersionCode", "");
    return _versionCode;
}

void PlatformAndroid::OpenAppSettings() {
    throw NotImplementedException("OpenAppSettings is not available on Android");
}

std::pair<int, int> PlatformAndroid::GetScreenSizePt() {
    throw NotImplementedException("GetScreenSizePt is not available on Android");
}

engine::Task<std::string> PlatformAndroid::GetAdvertisingId() {
    // Awaiting resumes on the main thread whatever thread the reply came on.
    std::string id = co_await _bridge->CallAsync("Platform_getDeviceId", "");
    co_return id;
}

bool PlatformAndroid::IsApplicationInstalled(const std::string& appId) {
    return _bridge->Call("Platform_isApplicationInstalled", appId) == "true";
}

bool PlatformAndroid::OpenApplication(const std::string& appId) {
    return _bridge->Call("Platform_openApplication", appId) == "true";
}

engine::Task<std::string> PlatformAndroid::FetchSocket(const std::string& hostName, int portNumber,
                                                       const std::string& message) {
    // The ordered type keeps the keys as written, for instance
    // {"host_name":"localhost","port":80,"message":"hi"}.
    nlohmann::ordered_json request = {{"host_name", hostName}, {"port", portNumber}, {"message", message}};
    std::string reply = co_await _bridge->CallAsync("Platform_fetchSocket", ToText(request));
    co_return reply;
}

// Takes the task by value so that it lives in the coroutine's own frame until the reply is in.
// Anything but exactly "true", such as "True" or an empty text, gives false.
engine::Task<bool> PlatformAndroid::IsTrue(engine::Task<std::string> reply) {
    std::string text = co_await reply;
    co_return text == "true";
}

engine::Task<bool> PlatformAndroid::TestConnection(const std::string& hostName, float timeOutSeconds) {
    nlohmann::ordered_json request = {{"host_name", hostName}, {"time_out", FloatValue(timeOutSeconds)}};
    // No coroutine itself: the request is already text when CallAsync is called, and IsTrue does
    // the waiting.
    return IsTrue(_bridge->CallAsync("Platform_testConnection", ToText(request)));
}

void PlatformAndroid::AddNativePlugin(const std::string& className) {
    engine::standin::android::JavaPluginManager::addPlugin(className);
}

void PlatformAndroid::RemoveNativePlugin(const std::string& className) {
    engine::standin::android::JavaPluginManager::removePlugin(className);
}

}  // namespace Ambrix
