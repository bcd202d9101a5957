/*
 * Forwards static calls to one shared implementation object, and keeps the message bridge beside
 * it in the same state. Reads of either pass through EnsureCreated, which fills an empty slot with
 * its desktop default. The setters, UseAndroid and Reset write the slots directly, so the next
 * call sees the change. The version name, the mail link and the text encoding need neither slot.
 */
#include "sdk/Platform.h"

#include "sdk/AndroidMessageBridgeImpl.h"
#include "sdk/DefaultMessageBridge.h"
#include "sdk/EditorMessageBridgeImpl.h"
#include "sdk/PlatformAndroid.h"
#include "sdk/PlatformEditor.h"

#include "engine/app/Application.h"

namespace Ambrix {

namespace {

struct PlatformState {
    std::shared_ptr<IMessageBridge> bridge;
    std::shared_ptr<IPlatformImpl> impl;
};

PlatformState& State() {
    // A function-local static is built on the first call, so code running during static
    // initialisation elsewhere can use it too.
    static PlatformState state;
    return state;
}

// Each slot is checked on its own: after SetImplementation alone, the bridge is still made here on
// the next use, and the given implementation stays.
void EnsureCreated() {
    PlatformState& state = State();
    if (!state.bridge) state.bridge = std::make_shared<DefaultMessageBridge>(std::make_shared<EditorMessageBridgeImpl>());
    if (!state.impl) state.impl = std::make_shared<PlatformEditor>();
}

}  // namespace

// The reference holds only while the slot keeps its object; UseAndroid, SetImplementation and
// Reset can release it, so callers here use it at once and don't store it.
IPlatformImpl& Platform::Impl() {
    EnsureCreated();
    return *State().impl;
}

std::shared_ptr<IMessageBridge> Platform::MessageBridge() {
    EnsureCreated();
    return State().bridge;
}

// Changes the slot only. A PlatformAndroid made earlier by UseAndroid keeps the bridge it was
// built with. A null bridge empties the slot, and the next use makes the desktop one.
void Platform::SetMessageBridge(std::shared_ptr<IMessageBridge> bridge) { State().bridge = std::move(bridge); }

std::string Platform::GetVersionName() { return engine::Application::version(); }
std::string Platform::GetVersionCode() { return Impl().GetVersionCode(); }
void Platform::OpenAppSettings() { Impl().OpenAppSettings(); }
std::pair<int, int> Platform::GetScreenSizePt() { return Impl().GetScreenSizePt(); }

std::string Platform::EscapeDataString(const std::string& text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up are negative, and the shift below would give a
        // negative index into kDigits.
        const auto byte = static_cast<unsigned char>(c);
        bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
                          byte == '-' || byte == '.' || byte == '_' || byte == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            // High half first, then low: a space (0x20) becomes "%20", and the two UTF-8 bytes C3
            // A9 become "%C3%A9".
            out += kDigits[byte >> 4];
            out += kDigits[byte & 0x0F];
        }
    }
    return out;
}

std::string Platform::MailUrl(const std::string& recipient, const std::string& subject, const std::string& body) {
    // Encoding keeps a '&' inside the subject from starting a new field: "A&B" is sent as "A%26B".
    return "mailto:" + recipient + "?subject=" + EscapeDataString(subject) + "&body=" + EscapeDataString(body);
}

bool Platform::SendMail(const std::string& recipient, const std::string& subject, const std::string& body) {
    return engine::Application::OpenURL(MailUrl(recipient, subject, body));
}

engine::Task<TrackingAuthorizationStatus> Platform::RequestTrackingAuthorization() {
    return Impl().RequestTrackingAuthorization();
}
engine::Task<std::string> Platform::GetAdvertisingId() { return Impl().GetAdvertisingId(); }
bool Platform::IsApplicationInstalled(const std::string& appId) { return Impl().IsApplicationInstalled(appId); }
bool Platform::OpenApplication(const std::string& appId) { return Impl().OpenApplication(appId); }
engine::Task<std::string> Platform::FetchSocket(const std::string& hostName, int portNumber, const std::string& message) {
    return Impl().FetchSocket(hostName, portNumber, message);
}
engine::Task<bool> Platform::TestConnection(const std::string& hostName, float timeOutSeconds) {
    return Impl().TestConnection(hostName, timeOutSeconds);
}
void Platform::AddNativePlugin(const std::string& className) { Impl().AddNativePlugin(className); }
void Platform::RemoveNativePlugin(const std::string& className) { Impl().RemoveNativePlugin(className); }

void Platform::UseAndroid() {
    auto bridge = std::make_shared<DefaultMessageBridge>();
    // The transport's constructor takes the bridge, so the bridge has to exist first and gets its
    // transport afterwards.
    bridge->SetImpl(std::make_shared<AndroidMessageBridgeImpl>(bridge));
    State().bridge = bridge;
    State().impl = std::make_shared<PlatformAndroid>(bridge);
}

void Platform::SetImplementation(std::shared_ptr<IPlatformImpl> impl) { State().impl = std::move(impl); }

void Platform::Reset() {
    State().bridge.reset();
    State().impl.reset();
}

}  // namespace Ambrix
