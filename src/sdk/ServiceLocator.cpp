/*
 * Files each service under a name derived from its type, and finds it by deriving a name the same
 * way from the requested type. Providing an object of some class and resolving by its interface
 * therefore meet at the same key, as long as both types lead to the same mark.
 */
#include "sdk/ServiceLocator.h"

#include "sdk/ServiceException.h"

#include <memory>
#include <stdexcept>
#include <utility>

namespace Ambrix {

IServiceLocator& ServiceLocator::Instance() {
    static ServiceLocator* shared = new ServiceLocator();  // never destroyed: services may outlive statics
    return *shared;
}

std::string ServiceLocator::GetServiceName(const ServiceType& type) {
    auto cached = _serviceNames.find(type.Id());
    if (cached != _serviceNames.end()) return cached->second;
    const ServiceType* marked = nullptr;
    // The first marked interface wins: an object with two of them is filed under the first name
    // alone, so the order of its interface list matters.
    for (const ServiceType* candidate : type.Interfaces()) {
        if (candidate->HasServiceAttribute()) {
            marked = candidate;
            break;
        }
    }
    if (!marked && type.HasServiceAttribute()) marked = &type;
    if (!marked) throw ServiceException("The requested service is not registered: " + type.ShortName());
    _serviceNames.emplace(type.Id(), marked->AttributeName());
    return marked->AttributeName();
}

void ServiceLocator::ProvideObject(ServiceObject service) {
    if (service.IsNull()) throw std::invalid_argument("Provide needs a service object");
    std::string name = GetServiceName(*service.Type());
    // emplace leaves an existing entry untouched, so the old one goes first and the latest service
    // provided under a name replaces it.
    _services.erase(name);
    _services.emplace(std::move(name), std::move(service));
}

ServiceObject ServiceLocator::ResolveObject(const ServiceType& type) {
    std::string name = GetServiceName(type);
    auto found = _services.find(name);
    if (found == _services.end()) throw ServiceException("Cannot find the requested service: " + name);
    return found->second;
}

}  // namespace Ambrix
