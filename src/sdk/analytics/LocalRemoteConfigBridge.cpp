/*
 * Serves remote config reads straight from the in-app defaults, with no service behind it. Each
 * typed getter goes through Find and then tests the stored type, so a missing key throws
 * std::out_of_range and a value of another type std::invalid_argument. Reads do not depend on
 * Initialize having run.
 */
#include "sdk/analytics/LocalRemoteConfigBridge.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Ambrix::Internal {
namespace {

// Being [[noreturn]] lets the getters end on this call without returning a value.
[[noreturn]] void WrongKind(const std::string& key, const AnyValue& value, const char* wanted) {
    throw std::invalid_argument(
        fmt::format("remote config default of \"{}\" is {}, not {}", key, value.TypeName(), wanted));
}

}  // namespace

// A null pointer becomes an empty map, so Find can dereference it unchecked and reports the key as
// missing.
LocalRemoteConfigBridge::LocalRemoteConfigBridge(RemoteConfigDefaults defaults)
    : _defaults(defaults ? std::move(defaults) : std::make_shared<const ParameterMap>()) {}

engine::Task<bool> LocalRemoteConfigBridge::Initialize() { return engine::Task<bool>::FromResult(true); }

engine::Task<bool> LocalRemoteConfigBridge::ForceFetch() { return engine::Task<bool>::FromResult(true); }

const AnyValue& LocalRemoteConfigBridge::Find(const std::string& key) const {
    const AnyValue* value = _defaults->Find(key);
    if (!value) throw std::out_of_range(fmt::format("remote config has no default for \"{}\"", key));
    return *value;
}

bool LocalRemoteConfigBridge::GetBool(const std::string& key) {
    const AnyValue& value = Find(key);
    if (const bool* b = value.TryGet<bool>()) return *b;
    WrongKind(key, value, "a bool");
}

std::int64_t LocalRemoteConfigBridge::GetLong(const std::string& key) {
    const AnyValue& value = Find(key);
    if (const auto* i = value.TryGet<std::int32_t>()) return *i;
    if (const auto* l = value.TryGet<std::int64_t>()) return *l;
    WrongKind(key, value, "an integer");
}

// Integer defaults are refused: 3 stored as std::int32_t throws, while 3.0f widens to 3.0.
double LocalRemoteConfigBridge::GetDouble(const std::string& key) {
    const AnyValue& value = Find(key);
    if (const float* f = value.TryGet<float>()) return *f;
    if (const double* d = value.TryGet<double>()) return *d;
    WrongKind(key, value, "a float");
}

std::string LocalRemoteConfigBridge::GetString(const std::string& key) {
    const AnyValue& value = Find(key);
    if (const auto* s = value.TryGet<std::string>()) return *s;
    WrongKind(key, value, "text");
}

}  // namespace Ambrix::Internal
