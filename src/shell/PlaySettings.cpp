/*
 * Each option is stored as 0 or 1 in the player prefs, and battery mode also drives the
 * application's frame rate and background running.
 */
#include "shell/PlaySettings.h"

#include "engine/app/Application.h"
#include "engine/storage/PlayerPrefs.h"

namespace reef {
namespace {

// A closed store is never queried and reads as off, as does a stored value other than 1.
bool Read(const char* key) { return engine::PlayerPrefs::IsOpen() && engine::PlayerPrefs::GetInt(key, 0) == 1; }

void Write(const char* key, bool on) {
    if (engine::PlayerPrefs::IsOpen()) engine::PlayerPrefs::SetInt(key, on ? 1 : 0);
}

}  // namespace

bool PlaySettings::HoldToFire() { return Read(kHoldToFireKey); }
bool PlaySettings::TargetLock() { return Read(kTargetLockKey); }
void PlaySettings::SetHoldToFire(bool on) { Write(kHoldToFireKey, on); }
void PlaySettings::SetTargetLock(bool on) { Write(kTargetLockKey, on); }
bool PlaySettings::BatteryMode() { return Read(kBatteryModeKey); }

void PlaySettings::SetBatteryMode(bool on) {
    // Written first, since ApplyBatteryMode takes the choice from the store, not from `on`.
    Write(kBatteryModeKey, on);
    ApplyBatteryMode();
}

int PlaySettings::FrameRate() { return BatteryMode() ? kBatteryFrameRate : kFrameRate; }

void PlaySettings::ApplyBatteryMode() {
    engine::Application::SetTargetFrameRate(FrameRate());
    engine::Application::SetRunInBackground(!BatteryMode());
}

}  // namespace reef
