#pragma once
// The console backend of a log manager: always ready, writes each line at information level.

#include "sdk/analytics/ILogBridge.h"

namespace Ambrix::Internal {

class EngineLogBridge : public ILogBridge {
public:
    /// Answers true at once.
    engine::Task<bool> Initialize() override;
    /// Writes `message` to the engine console at information level, as is.
    void Log(const std::string& message) override;
};

}  // namespace Ambrix::Internal
