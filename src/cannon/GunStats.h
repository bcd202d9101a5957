#pragma once
// The upgrade record of one cannon: its index, its power and speed levels and whether it can be
// chosen yet. GunManager keeps nine of these, ordered by cannon.

namespace reef {

struct GunStats {
    /// The cannon's index, 0 to 8 (cannon number − 1).
    int gunLevel = 0;
    /// Power level, 1 to 20 (0 only for a record whose stored key was missing).
    int Power = 1;
    /// Speed level, 1 to 20 (0 only for a record whose stored key was missing).
    int Speed = 1;
    /// The cannon cannot be chosen yet.
    bool isLocked = false;
};

}  // namespace reef
