/*
 * Keeps plug-in class names in one process-wide list under a mutex, and hands out a copy so that
 * callers can read it after the lock is released.
 */
#include "platform/android/JavaPluginManager.h"

#include <algorithm>
#include <mutex>

namespace engine::standin::android {

namespace {

std::mutex g_mutex;
std::vector<std::string>& List() {
    static std::vector<std::string> plugins;
    return plugins;
}

}  // namespace

void JavaPluginManager::addPlugin(const std::string& className) {
    std::lock_guard lock(g_mutex);
    // The linear search keeps names unique without losing their order; a name removed and added
    // again goes to the end.
    if (std::find(List().begin(), List().end(), className) == List().end()) List().push_back(className);
}

void JavaPluginManager::removePlugin(const std::string& className) {
    std::lock_guard lock(g_mutex);
    std::erase(List(), className);
}

std::vector<std::string> JavaPluginManager::Plugins() {
    std::lock_guard lock(g_mutex);
    return List();
}

void JavaPluginManager::Reset() {
    std::lock_guard lock(g_mutex);
    List().clear();
}

}  // namespace engine::standin::android
