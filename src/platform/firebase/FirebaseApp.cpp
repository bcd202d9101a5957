/*
 * Answers the dependency check either from the settings or from a function that tests put in its
 * place. Both the replacement and the count of checks sit in one state object, so a reset clears
 * them together.
 */
#include "platform/firebase/FirebaseApp.h"

#include "engine/app/Settings.h"
#include "engine/async/Delay.h"

namespace engine::standin::firebase {
namespace {

struct AppState {
    int checks = 0;
    FirebaseApp::DependencyCheck check;
};

AppState& State() {
    static AppState state;
    return state;
}

Task<DependencyStatus> SettingsCheck() {
    // With the default of 0 the coroutine does not wait at all; 250 makes it wait a quarter of a
    // second before the answer is read.
    const double delayMs = Settings::Get<double>("firebase_check_delay_ms", 0.0);
    if (delayMs > 0.0) co_await Delay(delayMs);
    // Read after the wait, as a device answers with what it found at the end of the check.
    co_return Settings::Get<bool>("firebase_available", true) ? DependencyStatus::Available
                                                               : DependencyStatus::UnavailableOther;
}

}  // namespace

std::string ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only for a number that matches no enumerator; with no default in the switch,
    // compilers can warn about a missing case.
    return "UnavailableOther";
}

Task<DependencyStatus> FirebaseApp::CheckAndFixDependenciesAsync() {
    AppState& s = State();
    // Counted when the check starts, so one that is still waiting or is answered by the
    // replacement is included.
    ++s.checks;
    if (s.check) return s.check();
    return SettingsCheck();
}

int FirebaseApp::CheckCount() { return State().checks; }

void FirebaseApp::SetDependencyCheckForTests(DependencyCheck check) { State().check = std::move(check); }

void FirebaseApp::ResetForTests() { State() = AppState{}; }

}  // namespace engine::standin::firebase
