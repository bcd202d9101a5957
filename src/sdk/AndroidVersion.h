#pragma once
// The fields of the Android build-version record (empty or 0 on a desktop).

#include <string>

namespace Ambrix {

class AndroidVersion {
public:
    static std::string BaseOS();         // "BASE_OS"
    static std::string Codename();       // "CODENAME"
    static std::string Incremental();    // "INCREMENTAL"
    static int PreviewSDKInt();          // "PREVIEW_SDK_INT"
    static std::string Release();        // "RELEASE"
    static std::string SDK();            // "SDK"
    static int SDKInt();                 // "SDK_INT"
    static std::string SecurityPatch();  // "SECURITY_PATCH"
    /// One line per field in the order above, each "FIELD_NAME: value" and a line break.
    static std::string AllResult();
};

}  // namespace Ambrix
