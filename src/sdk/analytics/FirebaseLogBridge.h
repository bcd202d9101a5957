#pragma once
// The crash-report backend of a log manager: lines become breadcrumbs of the current run that
// are attached to the next crash report.

#include "sdk/analytics/ILogBridge.h"

#include <functional>

namespace Ambrix::Internal {

class FirebaseLogBridge : public ILogBridge {
public:
    /// What the bridge awaits before it answers: the shared Firebase start by default.
    using StartFunction = std::function<engine::Task<bool>()>;

    /// Over the shared Firebase start of the run (FirebaseInitializer).
    FirebaseLogBridge();
    /// Over another start (tests); `start` must not be empty.
    explicit FirebaseLogBridge(StartFunction start);

    /// Awaits the Firebase start, switches on fatal reports of uncaught errors, answers what the
    /// start answered.
    engine::Task<bool> Initialize() override;
    /// Adds `message` to the crash log of this run.
    void Log(const std::string& message) override;

private:
    StartFunction m_start;
};

}  // namespace Ambrix::Internal
