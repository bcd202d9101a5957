#pragma once
// Small lookups the cannon's components share: a registered component or nothing, the
// configuration tables (their initial values when the configuration has not been read), the
// game's analytics events (nothing when none were provided), and calls through the hooks of a
// component that may not be registered. Main-thread only.

#include "shell/ServiceManager.h"

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace Ambrix {
class IFirebaseAnalytics;
}

namespace reef {

struct AdConfig;
struct ConfigWeapon;
struct DialogConfig;
struct Fishes;

namespace cannon {

/// The registered T, or null when T has no entry.
template <class T>
T* Registered() {
    return ServiceManager::ServiceAvailable<T>() ? ServiceManager::GetService<T>() : nullptr;
}

/// Calls `hook` with the registered T; does nothing when T is not registered or the hook is
/// empty.
template <class T, class Hook, class... Args>
void CallLinked(const Hook& hook, Args&&... args) {
    if (!hook) return;
    if (T* component = Registered<T>()) hook(*component, std::forward<Args>(args)...);
}

/// What `hook` answers for the registered T, or nullopt when T is not registered or the hook is
/// empty.
template <class T, class Hook, class... Args>
auto AskLinked(const Hook& hook, Args&&... args)
    -> std::optional<std::invoke_result_t<const Hook&, T&, Args...>> {
    if (!hook) return std::nullopt;
    if (T* component = Registered<T>()) return hook(*component, std::forward<Args>(args)...);
    return std::nullopt;
}

/// The weapon table of the registered configuration, else an empty one.
const ConfigWeapon& WeaponTable();
/// The interstitial table, else one with every switch off.
const AdConfig& AdTable();
/// The dialog table, else one with every switch off.
const DialogConfig& DialogTable();
/// The fish table, else one with every switch off.
const Fishes& FishTable();

/// True while the registered tutorial says it is running (isStartTutorial, through CannonLinks);
/// false without a tutorial or its hook.
bool TutorialRunning();

/// The game's analytics events from the shared locator, or null (logged once per run) when none
/// were provided.
std::shared_ptr<Ambrix::IFirebaseAnalytics> GameAnalytics();

}  // namespace cannon
}  // namespace reef
