#pragma once
// Stand-in for the Android build-version record (android.os.Build.VERSION): its static fields by
// name. A desktop has no such record, so every field is empty (0 for the integer ones) until a
// test sets it.

#include <string>

namespace engine::standin::android {

class JavaBuildVersion {
public:
    /// The text field `name` ("RELEASE", "CODENAME", ...); empty when unset.
    static std::string GetString(const std::string& name);
    /// The integer field `name` ("SDK_INT", "PREVIEW_SDK_INT"); 0 when unset.
    static int GetInt(const std::string& name);
    /// Sets a text field (tests).
    static void SetString(const std::string& name, std::string value);
    /// Sets an integer field (tests).
    static void SetInt(const std::string& name, int value);
    /// Clears every field (tests).
    static void Reset();
};

}  // namespace engine::standin::android
