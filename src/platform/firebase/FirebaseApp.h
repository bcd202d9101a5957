#pragma once
// The stand-in of the Firebase app object: the check of the device's Firebase dependencies that
// every Firebase service waits for. On a desktop the services are "available" unless the
// settings say otherwise:
//   "firebase_available": false      the check answers UnavailableOther
//   "firebase_check_delay_ms": 250   the check answers after that much unscaled time
// Main thread only.

#include "engine/async/Task.h"

#include <functional>
#include <string>

namespace engine::standin::firebase {

/// What the dependency check found.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

/// The enumerator's name.
std::string ToString(DependencyStatus status);

class FirebaseApp {
public:
    using DependencyCheck = std::function<Task<DependencyStatus>()>;

    /// Checks (and on a device would repair) the dependencies; answers from the settings above.
    static Task<DependencyStatus> CheckAndFixDependenciesAsync();
    /// How many checks were started since the last ResetForTests.
    static int CheckCount();
    /// Replaces the check (tests: a slow or failing device); an empty function restores it.
    static void SetDependencyCheckForTests(DependencyCheck check);
    /// Restores the check and zeroes the count.
    static void ResetForTests();
};

}  // namespace engine::standin::firebase
