#pragma once
// The interfaces a type implements, declared by the type itself because C++ cannot list them:
//
//   class EngineLogManager : public ILogManager {
//   public:
//       using Interfaces = Ambrix::InterfaceList<ILogManager>;
//   };
//
// A derived class inherits the alias (and so its base's interfaces); one that adds interfaces
// redeclares it, e.g. InterfaceList<ILogManager, IOther>. An interface that extends others lists
// them too. The service locator reads this list to name a type (see ServiceLocator).

namespace Ambrix {

/// A list of interface types, in the order the type reports them.
template <class... I>
struct InterfaceList {};

}  // namespace Ambrix
