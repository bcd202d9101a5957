#pragma once
// The player's control options, kept in the save store beside the record: hold to fire (a held
// pointer fires at the cannon's interval) and target lock (a long press on a fish keeps the cannon
// on it until it is caught or leaves). Both are off until the player turns them on. Read when a
// scene starts; set from the settings panel. Main-thread only.

namespace reef {

struct PlaySettings {
    static constexpr const char* kHoldToFireKey = "HoldToFire";
    static constexpr const char* kTargetLockKey = "TargetLock";

    /// The stored choice; false without a store or a stored value.
    static bool HoldToFire();
    static bool TargetLock();
    /// Stores the choice (committed with the store's next save).
    static void SetHoldToFire(bool on);
    static void SetTargetLock(bool on);
};

}  // namespace reef
