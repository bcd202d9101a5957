/*
 * Feeds log lines to Crashlytics and awaits a start function before answering whether it is
 * available. By default that function is the shared Firebase start, so this bridge waits on the
 * same check as the others. Fatal reporting of uncaught exceptions is switched on during
 * Initialize, not at construction.
 */
#include "sdk/analytics/FirebaseLogBridge.h"

#include "platform/firebase/Crashlytics.h"
#include "sdk/analytics/FirebaseInitializer.h"

#include <cassert>
#include <stdexcept>
#include <utility>

namespace Ambrix::Internal {

FirebaseLogBridge::FirebaseLogBridge() : FirebaseLogBridge([] { return FirebaseInitializer::Initialize(); }) {}

FirebaseLogBridge::FirebaseLogBridge(StartFunction start) : m_start(std::move(start)) {
    assert(m_start && "FirebaseLogBridge needs a start function");
    // Covers builds where NDEBUG removes the assertion. The member is tested because `start` has
    // been moved from.
    if (!m_start) throw std::invalid_argument("FirebaseLogBridge needs a start function");
}

engine::Task<bool> FirebaseLogBridge::Initialize() {
    // The start function is copied into the frame: the bridge may go while this waits.
    StartFunction start = m_start;
    bool available = co_await start();
    engine::standin::firebase::Crashlytics::SetReportUncaughtExceptionsAsFatal(true);
    co_return available;
}

void FirebaseLogBridge::Log(const std::string& message) {
    engine::standin::firebase::Crashlytics::Log(message);
}

}  // namespace Ambrix::Internal
