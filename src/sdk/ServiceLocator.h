#pragma once
// The SDK's service locator: a map from service name to object. A type's service name is that
// of the first marked interface it implements (see GetServiceName); one shared instance exists,
// and private instances may be made. Main-thread only.

#include "sdk/IServiceLocator.h"
#include "sdk/ServiceObject.h"
#include "sdk/ServiceType.h"

#include <string>
#include <typeindex>
#include <unordered_map>

namespace Ambrix {

class ServiceLocator : public IServiceLocator {
public:
    using Interfaces = InterfaceList<IServiceLocator>;

    /// The shared locator, made on first use and kept for the whole run.
    static IServiceLocator& Instance();

    /// An empty private locator.
    ServiceLocator() = default;

    void ProvideObject(ServiceObject service) override;
    /// Throws ServiceException "Cannot find the requested service: " + name when nothing is
    /// stored under the name (or "The requested service is not registered: " from naming).
    ServiceObject ResolveObject(const ServiceType& type) override;

    /// The service name of `type`: the first marked entry of its interfaces, then the type
    /// itself when it is a marked interface; the class itself is never looked at. Cached per
    /// type. Throws ServiceException "The requested service is not registered: " + short name
    /// (and caches nothing) when there is none.
    std::string GetServiceName(const ServiceType& type);
    /// GetServiceName of T.
    template <class T>
    std::string GetServiceName() {
        return GetServiceName(ServiceTypeOf<T>());
    }

private:
    std::unordered_map<std::string, ServiceObject> _services;
    std::unordered_map<std::type_index, std::string> _serviceNames;
};

}  // namespace Ambrix
