#pragma once
// The inject marks of a type. C++ has no attributes, so a type lists the members that
// ServiceLocator::ResolveInjection fills, as pointers to members returned by a static member
// function named Inject (a function body, unlike an alias, sees the complete class and may name
// private members):
//
//   class BaseBannerAd {
//   public:
//       static constexpr auto Inject() { return Ambrix::InjectAttribute<&BaseBannerAd::_logManager>{}; }
//   private:
//       std::shared_ptr<ILogManager> _logManager;
//   };
//
// A field is a `std::shared_ptr<I> C::*`; a property is its setter, a member function
// `void C::Set...(std::shared_ptr<I>)` (or taking `const std::shared_ptr<I>&`). Injection sets
// every property first, then every field, each group in the order listed here (list them in
// declaration order). Derived classes inherit the list with the function.

#include <memory>
#include <type_traits>

namespace Ambrix {

/// The marked members of a type, in declaration order.
template <auto... Members>
struct InjectAttribute {};

namespace Internal {

/// The service interface a marked member holds: I of std::shared_ptr<I>.
template <class Member>
struct InjectedService;

template <class C, class I>
struct InjectedService<std::shared_ptr<I> C::*> {
    using Type = I;
    static constexpr bool IsProperty = false;
};

template <class C, class I>
struct InjectedService<void (C::*)(std::shared_ptr<I>)> {
    using Type = I;
    static constexpr bool IsProperty = true;
};

template <class C, class I>
struct InjectedService<void (C::*)(const std::shared_ptr<I>&)> {
    using Type = I;
    static constexpr bool IsProperty = true;
};

template <class T>
concept HasInjectList = requires { T::Inject(); };

}  // namespace Internal

}  // namespace Ambrix
