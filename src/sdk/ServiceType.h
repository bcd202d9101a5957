#pragma once
// What the service locator knows of a C++ type in place of reflection: its names, its service
// mark, the interfaces it declares (flattened: each declared interface followed by the ones it
// extends, first occurrence kept) and how to hand a pointer to it to a cast. Described types are
// kept in a registry, so an object provided through a base pointer can be named by its dynamic
// class once that class has been described (ServiceTypeOf<Class>() called anywhere before).

#include "sdk/InterfaceList.h"
#include "sdk/ServiceAttribute.h"

#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace Ambrix {

class ServiceType {
public:
    /// Throws `static_cast<T*>(object)` so that a handler can match any public base of T.
    using PointerThrower = void (*)(void* object);

    ServiceType(const std::type_info& info, bool marked, std::string attributeName,
                std::vector<const ServiceType*> interfaces, PointerThrower thrower);

    /// The C++ type identity.
    std::type_index Id() const { return m_id; }
    /// The namespace-qualified name with dots: "Ambrix.ILogManager".
    const std::string& FullName() const { return m_fullName; }
    /// The name without namespaces: "ILogManager".
    const std::string& ShortName() const { return m_shortName; }
    /// Whether the type itself carries a service mark (so is a marked interface).
    bool HasServiceAttribute() const { return m_marked; }
    /// The mark's service name; empty when unmarked.
    const std::string& AttributeName() const { return m_attributeName; }
    /// The implemented interfaces, in the order the type reports them (the type not included).
    const std::vector<const ServiceType*>& Interfaces() const { return m_interfaces; }
    /// See PointerThrower.
    [[noreturn]] void ThrowPointer(void* object) const;

    /// The described type with this identity, or null.
    static const ServiceType* Find(std::type_index id);

private:
    std::type_index m_id;
    std::string m_fullName;
    std::string m_shortName;
    bool m_marked;
    std::string m_attributeName;
    std::vector<const ServiceType*> m_interfaces;
    PointerThrower m_thrower;
};

namespace Internal {

/// Enters `type` in the registry; the one already there for its identity wins.
const ServiceType& RegisterServiceType(ServiceType type);
/// The demangled C++ name of `info` ("Ambrix::ILogManager").
std::string DemangledName(const std::type_info& info);

template <class T>
concept HasInterfaceList = requires { typename T::Interfaces; };

template <class T>
const ServiceType& Describe();

template <class... I>
void AppendInterfaces(std::vector<const ServiceType*>& out, InterfaceList<I...>) {
    auto appendOne = [&out](const ServiceType& type) {
        for (const ServiceType* known : out) {
            if (known == &type) return;
        }
        out.push_back(&type);
    };
    (
        [&] {
            const ServiceType& direct = Describe<I>();
            appendOne(direct);
            for (const ServiceType* inherited : direct.Interfaces()) appendOne(*inherited);
        }(),
        ...);
}

template <class T>
const ServiceType& Describe() {
    static const ServiceType& type = [] () -> const ServiceType& {
        std::vector<const ServiceType*> interfaces;
        if constexpr (HasInterfaceList<T>) AppendInterfaces(interfaces, typename T::Interfaces{});
        std::string attributeName;
        if constexpr (HasServiceAttribute<T>) attributeName = ServiceAttribute<T>::Name();
        return RegisterServiceType(ServiceType(typeid(T), HasServiceAttribute<T>, std::move(attributeName),
                                               std::move(interfaces),
                                               [](void* object) { throw static_cast<T*>(object); }));
    }();
    return type;
}

}  // namespace Internal

/// The description of T (cv-qualifiers ignored), made on first use.
template <class T>
const ServiceType& ServiceTypeOf() {
    return Internal::Describe<std::remove_cv_t<T>>();
}

}  // namespace Ambrix
