/*
 * Turns analytics calls into text lines and hands them to the engine log through one local helper.
 * Lines are built by concatenation or by fmt before that call, so the log receives finished text.
 * The level calls share one optional slot: a push fills it, and a pop reads and empties it.
 */
#include "sdk/analytics/EngineAnalyticsBridge.h"

#include "engine/app/Log.h"

#include <fmt/format.h>

namespace Ambrix::Internal {
namespace {

// Texts are written as they are: braces in an event name must not reach a format string.
void Write(const std::string& line) { engine::Log::Write(engine::LogLevel::Info, line); }

}  // namespace

engine::Task<bool> EngineAnalyticsBridge::Initialize() { return engine::Task<bool>::FromResult(true); }

void EngineAnalyticsBridge::LogScreen(const std::optional<std::string>& name) { Write("screen=" + name.value_or("")); }

void EngineAnalyticsBridge::LogEvent(const std::string& name, const ParameterMap& parameters) {
    std::string line = "[" + name + "]";
    for (const auto& [key, value] : parameters) line += fmt::format(" [{}={}]", key, value.ToDisplayString());
    Write(line);
}

void EngineAnalyticsBridge::PushGameLevel(std::int32_t levelNo, const std::string& levelMode) {
    // One slot, not a stack: after pushing level 1 and then level 2, the first pop writes level 2
    // and a second pop writes nothing.
    m_levelData = GameLevelData{levelNo, levelMode};
    Write(fmt::format("[Ambrix] PushGameLevel: [levelNo={}] [levelMode={}]", levelNo, levelMode));
}

void EngineAnalyticsBridge::PopGameLevel(bool winGame) {
    if (m_levelData) {
        Write(fmt::format("[Ambrix] PopGameLevel: [levelNo={}] [levelMode={}] [winGame={}]", m_levelData->LevelNo,
                          m_levelData->LevelMode, winGame ? "True" : "False"));
    }
    m_levelData.reset();
}

void EngineAnalyticsBridge::LogAdRevenue(AdNetwork, const std::string& monetizationNetwork, double revenue,
                                         const std::string&, AdFormat format, const std::string&, const ParameterMap&) {
    Write(fmt::format("[network={}] revenue={} format={}", monetizationNetwork, revenue, ToString(format)));
}

}  // namespace Ambrix::Internal
