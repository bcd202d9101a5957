#pragma once
// The start-up sequence as the game scene's controller awaits it when it wakes.
//
// The complete sequence (player record, analytics managers, ad policy, configuration, VIP
// helper) is ServiceManager's Initialize. Until that is in the tree this runs the part of it the
// game scene cannot start without, in the same order and with the same "only reload" rule:
//   1. When the registry holds any entry: reload the registered GameData from the store; done.
//   2. Otherwise create GameData, enter it, LoadData.
//   3. Provide a DefaultFirebaseAnalytics over the Firebase analytics manager to the shared
//      locator (its start is not awaited: events queue until it is ready), unless one is there.
//   4. Hold the ad policy's registry entry (empty while the policy is not in the build).
//   5. Create the configuration manager and enter it (throws ConfigError on a bad table).
// Whole-run services made here live until the process ends. Main-thread only.

#include "engine/async/Task.h"

namespace reef {

/// Runs the start-up sequence (see above); the task fails with the first error.
engine::Task<void> RunStartupSequence();

}  // namespace reef
