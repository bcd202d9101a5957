/*
 * Runs the Firebase dependency check as a coroutine and shares its task among callers. The task
 * lives in a function-local static, so a false answer is kept just like a true one until the
 * reset.
 */
#include "sdk/analytics/FirebaseInitializer.h"

#include "engine/app/Log.h"
#include "platform/firebase/FirebaseApp.h"

#include <exception>

namespace Ambrix::Internal {
namespace {

namespace fb = engine::standin::firebase;

// A default-made task stands for "not started": Initialize relies on it not being valid, and the
// reset puts one back.
engine::Task<bool>& StoredTask() {
    static engine::Task<bool> task;
    return task;
}

engine::Task<bool> CheckDependencies() {
    // Starts as unavailable, so only a status delivered by the check can count as available.
    fb::DependencyStatus status = fb::DependencyStatus::UnavailableOther;
    // A std::exception from the check becomes a false answer, so the awaiting bridges see one kind
    // of failure.
    try {
        status = co_await fb::FirebaseApp::CheckAndFixDependenciesAsync();
    } catch (const std::exception& e) {
        engine::Log::Error("[Ambrix] Firebase dependency check failed: {}", e.what());
        co_return false;
    }
    if (status != fb::DependencyStatus::Available) {
        engine::Log::Warning("[Ambrix] Firebase is not available on this device: {}", fb::ToString(status));
        co_return false;
    }
    co_return true;
}

}  // namespace

engine::Task<bool> FirebaseInitializer::Initialize() {
    // A reference, so the assignment below changes the stored task and not a copy.
    engine::Task<bool>& task = StoredTask();
    // Stored before anyone else can ask, so a second caller never starts a second check.
    if (!task.IsValid()) task = CheckDependencies();
    return task;
}

void FirebaseInitializer::ResetForTests() { StoredTask() = engine::Task<bool>(); }

}  // namespace Ambrix::Internal
