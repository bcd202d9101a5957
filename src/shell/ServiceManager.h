#pragma once
// The game's service registry: one entry per type, holding the one component or whole-run
// service of that type. Scene components enter themselves when they wake and leave when they are
// destroyed; the whole-run services (player record, configuration, ad policy, VIP helper) enter
// once and stay. The key is the type named at the call (AddService<GameData> keys GameData),
// never the object's dynamic type.
//
// The registry holds plain pointers and owns nothing. A type only needs to be declared, not
// defined, to be looked up, so code can ask whether a component of a later subsystem is present
// without including it. Main-thread only; nothing takes a lock.

#include "engine/async/Task.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace reef {

/// GetService found no entry for the type. what() is "Service {type} not available {lookup error}".
class ServiceNotAvailableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {

/// One address per type, usable before the type is defined.
template <class T>
struct ServiceKeyOf {
    static inline const char id = 0;
};

/// The qualified name of T ("reef::GameData"), also for a type that is only declared.
template <class T>
constexpr std::string_view ServiceTypeName() {
    std::string_view f = __PRETTY_FUNCTION__;
    // GCC: "... [with T = reef::GameData; ...]"; Clang: "... [T = reef::GameData]".
    std::string_view::size_type begin = f.find("T = ");
    if (begin == std::string_view::npos) return f;
    begin += 4;
    std::string_view::size_type end = f.find_first_of(";]", begin);
    return f.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
}

}  // namespace detail

class ServiceManager {
public:
    /// Identifies a registered type.
    using ServiceKey = const void*;
    /// One registration: the object (possibly null) and the name of the type it is kept under.
    struct Entry {
        void* service = nullptr;
        std::string_view typeName;
    };
    using ServiceMap = std::unordered_map<ServiceKey, Entry>;

    /// The key of type T.
    template <class T>
    static ServiceKey KeyOf() {
        return &detail::ServiceKeyOf<T>::id;
    }

    /// Enters `service` under T. When T is already present, logs "Service already added" and
    /// keeps the first entry. Returns `service` in both cases.
    template <class T>
    static T* AddService(T* service) {
        Add(KeyOf<T>(), static_cast<void*>(service), detail::ServiceTypeName<T>());
        return service;
    }

    /// The entry for T (a stored null gives null). Throws ServiceNotAvailableError when T has no
    /// entry.
    template <class T>
    static T* GetService() {
        return static_cast<T*>(Get(KeyOf<T>(), detail::ServiceTypeName<T>()));
    }

    /// Removes the entry for T only when it holds exactly `service`; otherwise does nothing.
    template <class T>
    static void RemoveService(T* service) {
        Remove(KeyOf<T>(), static_cast<void*>(service));
    }

    /// Whether T has an entry.
    template <class T>
    static bool ServiceAvailable() {
        return Services().count(KeyOf<T>()) != 0;
    }

    /// The whole registry (created on first use, kept for the run).
    static ServiceMap& Services();
    /// Replaces the whole registry (tests start from an empty one with SetServices({})).
    static void SetServices(ServiceMap services);

    /// The start-up sequence: creates and loads the whole-run services on the first call, and
    /// only reloads the player record on later ones. Defined in ServiceManagerInitialize.cpp.
    static engine::Task<void> Initialize();

private:
    static void Add(ServiceKey key, void* service, std::string_view typeName);
    static void* Get(ServiceKey key, std::string_view typeName);
    static void Remove(ServiceKey key, void* service);
};

}  // namespace reef
