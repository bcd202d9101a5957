#pragma once
// The player's control options, kept in the save store beside the record: hold to fire (a held
// pointer fires at the cannon's interval) and target lock (a long press on a fish keeps the cannon
// on it until it is caught or leaves), and battery mode (30 frames a second, fewer particles, the
// game held while its window is hidden or unfocused). All are off until the player turns them on. Read when a
// scene starts; set from the settings panel. Main-thread only.

namespace reef {

struct PlaySettings {
    static constexpr const char* kHoldToFireKey = "HoldToFire";
    static constexpr const char* kTargetLockKey = "TargetLock";
    static constexpr const char* kBatteryModeKey = "BatteryMode";
    /// Frames per second normally and in battery mode.
    static constexpr int kFrameRate = 60;
    static constexpr int kBatteryFrameRate = 30;
    /// The share of particles battery mode keeps.
    static constexpr float kBatteryParticles = 0.5f;

    /// The stored choice; false without a store or a stored value.
    static bool HoldToFire();
    static bool TargetLock();
    static bool BatteryMode();
    /// Stores the choice (committed with the store's next save).
    static void SetHoldToFire(bool on);
    static void SetTargetLock(bool on);
    /// Stores the choice and applies it at once (ApplyBatteryMode).
    static void SetBatteryMode(bool on);

    /// The frame rate to aim for now.
    static int FrameRate();
    /// Sets the frame driver's rate and whether the game runs on in the background.
    static void ApplyBatteryMode();
};

}  // namespace reef
