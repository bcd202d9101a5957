/*
 * Passes log lines straight to the engine log, unsplit, with a start that completes without
 * waiting.
 */
#include "sdk/analytics/EngineLogBridge.h"

#include "engine/app/Log.h"

namespace Ambrix::Internal {

engine::Task<bool> EngineLogBridge::Initialize() {
    return engine::Task<bool>::FromResult(true);
}

void EngineLogBridge::Log(const std::string& message) {
    engine::Log::Write(engine::LogLevel::Info, message);
}

}  // namespace Ambrix::Internal
