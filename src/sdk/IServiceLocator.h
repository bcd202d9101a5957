#pragma once

// The SDK's service locator: objects found by service name (see ServiceLocator). C++ has no
// virtual templates, so each operation is a typed template over a virtual, type-erased core.

#include <functional>
#include "sdk/InjectAttribute.h"
#include "sdk/ServiceObject.h"
#include "sdk/ServiceType.h"

#include <memory>
#include <stdexcept>
#include <type_traits>

namespace Ambrix {

class IServiceLocator {
public:
    virtual ~IServiceLocator() = default;

    /// Stores `service` under the service name of its dynamic type, replacing what was there.
    /// Throws ServiceException when the type has no marked interface, std::invalid_argument for
    /// a null service.
    template <class T>
    void Provide(std::shared_ptr<T> service) {
        if (!service) throw std::invalid_argument("Provide needs a service object");
        ProvideObject(ServiceObject::Of(std::move(service)));
    }

    /// The object stored under T's service name, as a T. Throws ServiceException when T has no
    /// marked interface or nothing is stored, InvalidCastException when it is no T.
    template <class T>
    std::shared_ptr<T> Resolve() {
        return ResolveObject(ServiceTypeOf<T>()).template As<T>();
    }

    /// Fills the marked members of `value` (T::Inject()): properties first, then fields, in
    /// listed order. A missing service throws as Resolve does; the members after it stay unset.
    template <class T>
    void ResolveInjection(T& value) {
        if constexpr (Internal::HasInjectList<T>) InjectAll(value, T::Inject());
    }

    /// Type-erased Provide: stores `service` (not empty) under its type's service name.
    virtual void ProvideObject(ServiceObject service) = 0;
    /// Type-erased Resolve: the object stored under the service name of `type`.
    virtual ServiceObject ResolveObject(const ServiceType& type) = 0;

private:
    template <class T, auto... Members>
    void InjectAll(T& value, InjectAttribute<Members...>) {
        (InjectOne<true, Members>(value), ...);
        (InjectOne<false, Members>(value), ...);
    }

    template <bool Properties, auto Member, class T>
    void InjectOne(T& value) {
        using Info = Internal::InjectedService<decltype(Member)>;
        if constexpr (Info::IsProperty == Properties) {
            auto service = Resolve<typename Info::Type>();
            if constexpr (Info::IsProperty) {
                std::invoke(Member, value, std::move(service));
            } else {
                value.*Member = std::move(service);
            }
        }
    }
};

}  // namespace Ambrix
