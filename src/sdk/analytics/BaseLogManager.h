#pragma once
// A log manager over one bridge: lines queue until the bridge answers its start, then go
// through (true) or are dropped for good (false).

#include "engine/async/Task.h"
#include "sdk/InterfaceList.h"
#include "sdk/analytics/ILogBridge.h"
#include "sdk/analytics/ILogManager.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Ambrix {

class BaseLogManager : public ILogManager {
public:
    using Interfaces = InterfaceList<ILogManager>;

    /// Most lines kept while the bridge has not answered; beyond it the oldest are dropped (one
    /// warning), so a manager that is never initialised does not grow without end.
    static constexpr std::size_t MaxPendingMessages = 10000;

    /// `bridge` must not be null.
    explicit BaseLogManager(std::shared_ptr<Internal::ILogBridge> bridge);

    /// Memoised: the first call starts the bridge and completes when it answers or after
    /// `timeOut` seconds (whole milliseconds, truncated; negative or NaN: no time limit).
    engine::Task<void> Initialize(float timeOut) override;
    /// Formats the line (see FormatLine) and queues, forwards or drops it by the bridge's answer.
    void Log(const std::string& message, const std::string& memberName,
             const std::string& sourceFilePath, std::int32_t sourceLineNumber) override;

    /// "File:Line: member" plus ": message" when the message is not empty; File is the last
    /// part of `sourceFilePath` ('/' or '\\' separated).
    static std::string FormatLine(std::string_view message, std::string_view memberName,
                                  std::string_view sourceFilePath, std::int32_t sourceLineNumber);

    /// Lines waiting for the bridge.
    std::size_t PendingCount() const { return m_core->_pendingMessages.size(); }
    /// The bridge's answer: unset until it answers.
    std::optional<bool> IsInitialized() const { return m_core->_initialized; }

private:
    // Shared with the start coroutine, which may outlive the manager.
    struct Core {
        std::shared_ptr<Internal::ILogBridge> _bridge;
        std::deque<std::string> _pendingMessages;
        std::optional<bool> _initialized;
        bool overflowWarned = false;
    };

    static engine::Task<void> StartBridge(std::shared_ptr<Core> core);
    static engine::Task<void> FirstOf(engine::Task<void> bridge, engine::Task<void> timeout);

    std::shared_ptr<Core> m_core;
    engine::Task<void> _initializer;
};

}  // namespace Ambrix
