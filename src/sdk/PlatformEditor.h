#pragma once
// The platform for runs outside a device (the desktop): fixed, harmless answers.

#include "sdk/IPlatformImpl.h"

namespace Ambrix {

class PlatformEditor : public IPlatformImpl {
public:
    /// Authorized.
    engine::Task<TrackingAuthorizationStatus> RequestTrackingAuthorization() override;
    /// "-1".
    std::string GetVersionCode() override { return "-1"; }
    /// Nothing.
    void OpenAppSettings() override {}
    /// The screen in pixels divided by dpi / 163 (by 2 without a dpi), to the nearest integer,
    /// halves to even.
    std::pair<int, int> GetScreenSizePt() override;
    /// The empty text.
    engine::Task<std::string> GetAdvertisingId() override;
    /// False.
    bool IsApplicationInstalled(const std::string&) override { return false; }
    /// False.
    bool OpenApplication(const std::string&) override { return false; }
    /// The empty text.
    engine::Task<std::string> FetchSocket(const std::string&, int, const std::string&) override;
    /// True.
    engine::Task<bool> TestConnection(const std::string&, float) override;
    /// Nothing.
    void AddNativePlugin(const std::string&) override {}
    /// Nothing.
    void RemoveNativePlugin(const std::string&) override {}

    /// GetScreenSizePt's rule for a given screen.
    static std::pair<int, int> PointsOf(int widthPixels, int heightPixels, float dpi);
};

}  // namespace Ambrix
