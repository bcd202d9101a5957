/*
 * Keeps one description per C++ type in a mutex-guarded map and derives the readable names from
 * the demangled type name. A description is built first and then offered to the registry, which
 * keeps the earlier one if the type is already known. Entries are held by pointer and not removed,
 * so addresses given out by Find or kept in interface lists stay valid while the registry lives.
 */
#include "sdk/ServiceType.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace Ambrix {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::type_index, std::unique_ptr<ServiceType>> types;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// The part after the last "::" that is not inside template brackets.
std::string ShortNameOf(const std::string& full) {
    // Depth counts open brackets: "A::B<C::D>" gives "B<C::D>", since the second "::" is met at
    // depth 1.
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        char c = full[i];
        if (c == '<' || c == '(') ++depth;
        else if (c == '>' || c == ')') --depth;
        else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    return full.substr(start);
}

}  // namespace

ServiceType::ServiceType(const std::type_info& info, bool marked, std::string attributeName,
                         std::vector<const ServiceType*> interfaces, PointerThrower thrower)
    : m_id(info),
      m_marked(marked),
      m_attributeName(std::move(attributeName)),
      m_interfaces(std::move(interfaces)),
      m_thrower(thrower) {
    std::string demangled = Internal::DemangledName(info);
    m_shortName = ShortNameOf(demangled);
    m_fullName = Internal::DottedName(demangled);
}

void ServiceType::ThrowPointer(void* object) const {
    // The object must be the address of the complete described type, because the thrower casts the
    // void pointer straight back to it; matching a base handler then adjusts the pointer.
    m_thrower(object);
    std::abort();  // the thrower always throws
}

const ServiceType* ServiceType::Find(std::type_index id) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto found = registry.types.find(id);
    return found == registry.types.end() ? nullptr : found->second.get();
}

namespace Internal {

const ServiceType& RegisterServiceType(ServiceType type) {
    Registry& registry = TheRegistry();
    // The mutex is not recursive. Describe registers a type's interfaces before it calls this for
    // the type itself, so the lock is not nested.
    std::lock_guard lock(registry.mutex);
    auto [it, added] = registry.types.try_emplace(type.Id(), nullptr);
    if (added) it->second = std::make_unique<ServiceType>(std::move(type));
    return *it->second;
}

std::string DemangledName(const std::type_info& info) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(info.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(info.name());
}

}  // namespace Internal

}  // namespace Ambrix
