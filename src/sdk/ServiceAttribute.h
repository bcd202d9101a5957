#pragma once
// The service mark of an interface. C++ has no attributes, so an interface carries its mark
// through a specialisation of ServiceAttribute<I>, written with one of the two macros below
// (at global namespace scope, after the interface):
//
//   AMBRIX_SERVICE(IFirebaseAnalytics, "IFirebaseAnalytics")   // the name given as text
//   AMBRIX_SERVICE_TYPE(Ambrix::ILogManager)                   // "Ambrix.ILogManager"
//
// The second form names the service after the interface's namespace-qualified full name, with
// the namespaces joined by dots.

#include <string>
#include <string_view>
#include <type_traits>

namespace Ambrix {

/// The mark: absent (Present false) unless specialised for an interface by the macros below.
template <class T>
struct ServiceAttribute {
    static constexpr bool Present = false;
};

namespace Internal {
/// "A::B::C" -> "A.B.C": a C++ qualified name written as a full type name.
inline std::string DottedName(std::string_view qualified) {
    std::string out;
    out.reserve(qualified.size());
    for (std::size_t i = 0; i < qualified.size(); ++i) {
        if (qualified[i] == ':' && i + 1 < qualified.size() && qualified[i + 1] == ':') {
            out += '.';
            ++i;
            continue;
        }
        out += qualified[i];
    }
    return out;
}
}  // namespace Internal

/// True when T itself carries a service mark (inherited marks do not count).
template <class T>
inline constexpr bool HasServiceAttribute = ServiceAttribute<T>::Present;

}  // namespace Ambrix

/// Marks `Interface` as the service named `nameText`.
#define AMBRIX_SERVICE(Interface, nameText)                                                   \
    template <>                                                                              \
    struct Ambrix::ServiceAttribute<Interface> {                                             \
        static_assert(std::is_abstract_v<Interface>, "the service mark belongs on interfaces"); \
        static constexpr bool Present = true;                                                \
        static std::string Name() { return std::string(nameText); }                          \
    }

/// Marks `QualifiedInterface` as the service named after its full name ("Ns.Sub.IName").
#define AMBRIX_SERVICE_TYPE(QualifiedInterface)                                                        \
    template <>                                                                                       \
    struct Ambrix::ServiceAttribute<QualifiedInterface> {                                             \
        static_assert(std::is_abstract_v<QualifiedInterface>, "the service mark belongs on interfaces"); \
        static constexpr bool Present = true;                                                         \
        static std::string Name() { return Ambrix::Internal::DottedName(#QualifiedInterface); }       \
    }
