#pragma once
// Stand-in for the plug-in manager class of the SDK's Android companion library: it keeps the
// names of the native plug-ins added, in order.

#include <string>
#include <vector>

namespace engine::standin::android {

class JavaPluginManager {
public:
    /// Adds the plug-in class `className` (once; a repeat is ignored).
    static void addPlugin(const std::string& className);
    /// Removes the plug-in class `className` if present.
    static void removePlugin(const std::string& className);
    /// The plug-ins added and not removed, in order.
    static std::vector<std::string> Plugins();
    /// Forgets every plug-in (tests).
    static void Reset();
};

}  // namespace engine::standin::android
