#pragma once
// Shared pieces of the analytics tests: a scheduler on virtual time and a bridge that records
// what reaches it (the engine fixture and temporary folders are in StandinTestSupport.h).

#include "engine/async/ScopedTaskScheduler.h"
#include "engine/async/TaskCompletionSource.h"
#include "platform/firebase/StandinTestSupport.h"
#include "sdk/analytics/IAnalyticsBridge.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>


namespace Ambrix {
/// Readable failure messages for values and maps.
inline void PrintTo(const AnyValue& value, std::ostream* os) { *os << value.TypeName() << ":" << value.ToDisplayString(); }
}  // namespace Ambrix

namespace Ambrix::testing {

using engine::testing::EngineTest;
using engine::testing::ReadJsonLines;
using engine::testing::TempPaths;

/// A scheduler of the test's own; Frame advances its unscaled clock and runs one frame's tasks.
class SchedulerTest : public ::testing::Test {
protected:
    void Frame(double milliseconds = 0.0) {
        m_scheduler.SetTime(m_scheduler.Time() + milliseconds / 1000.0);
        m_scheduler.RunPending();
    }
    void Frames(int count, double milliseconds) {
        for (int i = 0; i < count; ++i) Frame(milliseconds);
    }

    engine::ScopedTaskScheduler m_scheduler;
};

/// What a RecordingBridge saw, shared so it outlives the manager that owns the bridge.
struct BridgeLog {
    int initializeCalls = 0;
    std::vector<std::string> calls;
    std::vector<ParameterMap> eventParameters;  // of each LogEvent, in order
    std::vector<ParameterMap> revenueExtras;    // of each LogAdRevenue, in order
};

/// Answers Initialize when the test says so; records every call as one line of text. An event
/// named "refused" throws, as a backend does for a value it cannot take.
class RecordingBridge : public IAnalyticsBridge {
public:
    explicit RecordingBridge(std::shared_ptr<BridgeLog> log,
                             engine::TaskCompletionSource<bool> answer = engine::TaskCompletionSource<bool>())
        : m_log(std::move(log)), m_answer(std::move(answer)) {}

    engine::Task<bool> Initialize() override {
        ++m_log->initializeCalls;
        return m_answer.GetTask();
    }
    void LogScreen(const std::optional<std::string>& name) override {
        m_log->calls.push_back("screen:" + name.value_or("<none>"));
    }
    void LogEvent(const std::string& name, const ParameterMap& parameters) override {
        if (name == "refused") throw std::invalid_argument("refused value");
        std::string line = "event:" + name;
        for (const auto& [key, value] : parameters) line += " " + key + "=" + value.ToDisplayString();
        m_log->calls.push_back(line);
        m_log->eventParameters.push_back(parameters);
    }
    void PushGameLevel(std::int32_t levelNo, const std::string& levelMode) override {
        m_log->calls.push_back("push_level:" + std::to_string(levelNo) + ":" + levelMode);
    }
    void PopGameLevel(bool winGame) override { m_log->calls.push_back(std::string("pop_level:") + (winGame ? "win" : "lose")); }
    void LogAdRevenue(AdNetwork mediationNetwork, const std::string& monetizationNetwork, double revenue,
                      const std::string& currencyCode, AdFormat format, const std::string& adUnit,
                      const ParameterMap& extraParameters) override {
        m_log->calls.push_back("revenue:" + ToString(mediationNetwork) + ":" + monetizationNetwork + ":" +
                               std::to_string(revenue) + ":" + currencyCode + ":" + ToString(format) + ":" + adUnit);
        m_log->revenueExtras.push_back(extraParameters);
    }
    void LogEarnResource(const std::string& playMode, std::int32_t level, const std::string& resourceName,
                         std::int32_t amount, std::int32_t balance, const std::string&, const std::string&,
                         const std::string&) override {
        m_log->calls.push_back("earn:" + playMode + ":" + std::to_string(level) + ":" + resourceName + ":" +
                               std::to_string(amount) + ":" + std::to_string(balance));
    }
    void LogSpendResource(const std::string& playMode, std::int32_t level, const std::string& resourceName,
                          std::int32_t amount, std::int32_t balance, const std::string&, const std::string&,
                          const std::string&) override {
        m_log->calls.push_back("spend:" + playMode + ":" + std::to_string(level) + ":" + resourceName + ":" +
                               std::to_string(amount) + ":" + std::to_string(balance));
    }

private:
    std::shared_ptr<BridgeLog> m_log;
    engine::TaskCompletionSource<bool> m_answer;
};

}  // namespace Ambrix::testing
