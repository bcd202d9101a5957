/*
 * Holds named text and integer fields in two separate process-wide maps, so one name can carry a
 * value of each type without either affecting the other.
 */
#include "platform/android/JavaBuildVersion.h"

#include <map>
#include <utility>

namespace engine::standin::android {

namespace {

std::map<std::string, std::string>& Texts() {
    static std::map<std::string, std::string> texts;
    return texts;
}
std::map<std::string, int>& Ints() {
    static std::map<std::string, int> ints;
    return ints;
}

}  // namespace

std::string JavaBuildVersion::GetString(const std::string& name) {
    // Looked up with find, since operator[] would insert an empty entry for each unset name merely
    // asked about.
    auto found = Texts().find(name);
    return found == Texts().end() ? std::string() : found->second;
}

int JavaBuildVersion::GetInt(const std::string& name) {
    auto found = Ints().find(name);
    return found == Ints().end() ? 0 : found->second;
}

void JavaBuildVersion::SetString(const std::string& name, std::string value) { Texts()[name] = std::move(value); }

void JavaBuildVersion::SetInt(const std::string& name, int value) { Ints()[name] = value; }

void JavaBuildVersion::Reset() {
    Texts().clear();
    Ints().clear();
}

}  // namespace engine::standin::android
