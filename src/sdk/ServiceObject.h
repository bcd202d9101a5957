#pragma once
// A service held by a locator: a shared pointer to the object and the type it is known by (its
// dynamic class when described, otherwise the static type it was provided as).

#include "sdk/InvalidCastException.h"
#include "sdk/ServiceType.h"

#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>

namespace Ambrix {

class ServiceObject {
public:
    /// The empty object (a stored null).
    ServiceObject() = default;

    /// Wraps `service`; null gives the empty object.
    template <class T>
    static ServiceObject Of(std::shared_ptr<T> service) {
        using Plain = std::remove_cv_t<T>;
        ServiceObject object;
        if (!service) return object;
        Plain* raw = const_cast<Plain*>(service.get());
        if constexpr (std::is_polymorphic_v<Plain>) {
            const std::type_info& dynamicType = typeid(*raw);
            if (dynamicType != typeid(Plain)) {
                if (const ServiceType* described = ServiceType::Find(dynamicType)) {
                    // dynamic_cast<void*> reaches the complete object, which is of `described`.
                    object.m_pointer = std::shared_ptr<void>(service, dynamic_cast<void*>(raw));
                    object.m_type = described;
                    return object;
                }
            }
        }
        object.m_pointer = std::shared_ptr<void>(service, static_cast<void*>(raw));
        object.m_type = &ServiceTypeOf<Plain>();
        return object;
    }

    /// True when no object is held.
    bool IsNull() const { return !m_pointer; }
    /// The type the object is known by; null for the empty object.
    const ServiceType* Type() const { return m_type; }

    /// The object as a T: null stays null; an object that is not a T (its type or a public base
    /// of it) throws InvalidCastException.
    template <class T>
    std::shared_ptr<T> As() const {
        if (!m_pointer) return nullptr;
        try {
            m_type->ThrowPointer(m_pointer.get());
        } catch (T* cast) {
            return std::shared_ptr<T>(m_pointer, cast);
        } catch (...) {
        }
        throw InvalidCastException("Unable to cast object of type '" + m_type->FullName() + "' to type '" +
                                   ServiceTypeOf<T>().FullName() + "'.");
    }

private:
    std::shared_ptr<void> m_pointer;
    const ServiceType* m_type = nullptr;
};

}  // namespace Ambrix
