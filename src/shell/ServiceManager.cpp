/*
 * Holds the registry's single map and the untyped operations behind its typed templates, which
 * cast to and from void* around them.
 */
#include "shell/ServiceManager.h"

#include "engine/app/Log.h"

#include <fmt/format.h>

namespace reef {

ServiceManager::ServiceMap& ServiceManager::Services() {
    // Built on the first call, so even another static's constructor can register.
    static ServiceMap services;
    return services;
}

void ServiceManager::SetServices(ServiceMap services) { Services() = std::move(services); }

void ServiceManager::Add(ServiceKey key, void* service, std::string_view typeName) {
    // A key counts as taken even when its entry holds null.
    auto [it, inserted] = Services().try_emplace(key, Entry{service, typeName});
    (void)it;
    if (!inserted) engine::Log::Warning("Service already added");
}

void* ServiceManager::Get(ServiceKey key, std::string_view typeName) {
    const ServiceMap& services = Services();
    auto it = services.find(key);
    if (it == services.end()) {
        std::string lookup = fmt::format("(the given key '{}' was not present in the registry)", typeName);
        throw ServiceNotAvailableError(fmt::format("Service {} not available {}", typeName, lookup));
    }
    return it->second.service;
}

void ServiceManager::Remove(ServiceKey key, void* service) {
    ServiceMap& services = Services();
    auto it = services.find(key);
    // The pointer must match too, so a rejected duplicate cannot evict the first service when it
    // is destroyed.
    if (it != services.end() && it->second.service == service) services.erase(it);
}

}  // namespace reef
