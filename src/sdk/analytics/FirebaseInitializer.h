#pragma once
// The one start of the Firebase services per run. The analytics, remote-configuration and
// crash-log bridges all await the same task, so the device's dependencies are checked once.

#include "engine/async/Task.h"

namespace Ambrix::Internal {

class FirebaseInitializer {
public:
    /// True when Firebase is usable on this device. The first call starts the check; every later
    /// call returns the same task, running or finished. A failed check answers false; there is
    /// no retry within the run.
    static engine::Task<bool> Initialize();
    /// Forgets the run's task, so the next Initialize checks again (tests only).
    static void ResetForTests();
};

}  // namespace Ambrix::Internal
