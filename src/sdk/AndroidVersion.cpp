/*
 * Reads the Android build-version fields by name, asking JavaBuildVersion afresh on each call.
 * AllResult goes through the single getters, so its report agrees with them.
 */
#include "sdk/AndroidVersion.h"

#include "platform/android/JavaBuildVersion.h"

namespace Ambrix {

using engine::standin::android::JavaBuildVersion;

std::string AndroidVersion::BaseOS() { return JavaBuildVersion::GetString("BASE_OS"); }
std::string AndroidVersion::Codename() { return JavaBuildVersion::GetString("CODENAME"); }
std::string AndroidVersion::Incremental() { return JavaBuildVersion::GetString("INCREMENTAL"); }
int AndroidVersion::PreviewSDKInt() { return JavaBuildVersion::GetInt("PREVIEW_SDK_INT"); }
std::string AndroidVersion::Release() { return JavaBuildVersion::GetString("RELEASE"); }
std::string AndroidVersion::SDK() { return JavaBuildVersion::GetString("SDK"); }
// Use this number for version checks, not the string from SDK: compared as text, "9" comes after
// "10".
int AndroidVersion::SDKInt() { return JavaBuildVersion::GetInt("SDK_INT"); }
std::string AndroidVersion::SecurityPatch() { return JavaBuildVersion::GetString("SECURITY_PATCH"); }

// A field without a value still gets its line, such as "BASE_OS: ", and the last line ends in a
// break too.
std::string AndroidVersion::AllResult() {
    std::string out;
    out += "BASE_OS: " + BaseOS() + "\n";
    out += "CODENAME: " + Codename() + "\n";
    out += "INCREMENTAL: " + Incremental() + "\n";
    out += "PREVIEW_SDK_INT: " + std::to_string(PreviewSDKInt()) + "\n";
    out += "RELEASE: " + Release() + "\n";
    out += "SDK: " + SDK() + "\n";
    out += "SDK_INT: " + std::to_string(SDKInt()) + "\n";
    out += "SECURITY_PATCH: " + SecurityPatch() + "\n";
    return out;
}

}  // namespace Ambrix
