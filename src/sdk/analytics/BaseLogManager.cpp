/*
 * Formats log lines and passes them to one bridge, holding them back until that bridge has said
 * whether it works. Log picks between queueing, forwarding and dropping from the answer that
 * StartBridge stores in the shared Core. Initialize starts the bridge and a delay side by side,
 * and FirstOf ends the caller's wait at whichever finishes first. The time-out ends only the wait:
 * StartBridge runs on with its own hold on Core, so a late answer still replays or clears the
 * queue.
 */
#include "sdk/analytics/BaseLogManager.h"

#include "engine/app/Log.h"
#include "engine/async/Delay.h"
#include "engine/async/WhenAny.h"
#include "sdk/analytics/InitializeTimeOut.h"

#include <cassert>
#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>
#include <utility>

namespace Ambrix {

BaseLogManager::BaseLogManager(std::shared_ptr<Internal::ILogBridge> bridge) : m_core(std::make_shared<Core>()) {
    assert(bridge && "BaseLogManager needs a bridge");
    if (!bridge) throw std::invalid_argument("BaseLogManager needs a bridge");
    m_core->_bridge = std::move(bridge);
}

std::string BaseLogManager::FormatLine(std::string_view message, std::string_view memberName,
                                       std::string_view sourceFilePath, std::int32_t sourceLineNumber) {
    std::size_t cut = sourceFilePath.find_last_of("/\\");
    std::string_view fileName = cut == std::string_view::npos ? sourceFilePath : sourceFilePath.substr(cut + 1);
    std::string line;
    // The 16 covers the longest extras: ":" (1), a 32-bit number with its sign (11) and two ": "
    // separators (4), so the appends below need no second allocation.
    line.reserve(fileName.size() + memberName.size() + message.size() + 16);
    line.append(fileName).append(":").append(std::to_string(sourceLineNumber)).append(": ").append(memberName);
    if (!message.empty()) line.append(": ").append(message);
    return line;
}

void BaseLogManager::Log(const std::string& message, const std::string& memberName,
                         const std::string& sourceFilePath, std::int32_t sourceLineNumber) {
    std::string line = FormatLine(message, memberName, sourceFilePath, sourceLineNumber);
    Core& core = *m_core;
    // Three states: unset queues, true forwards, false drops. Lines may therefore be logged before
    // Initialize is called.
    if (!core._initialized.has_value()) {
        // Dropping the front before the push keeps the queue at the limit: with 10000 lines
        // waiting, the next one replaces the oldest.
        if (core._pendingMessages.size() >= MaxPendingMessages) {
            core._pendingMessages.pop_front();
            if (!core.overflowWarned) {
                core.overflowWarned = true;
                engine::Log::Warning("[Ambrix] Log manager not initialized: keeping only the last {} lines",
                                     MaxPendingMessages);
            }
        }
        core._pendingMessages.push_back(std::move(line));
    } else if (*core._initialized) {
        core._bridge->Log(line);
    }
    // Answered false: the line is dropped.
}

engine::Task<void> BaseLogManager::StartBridge(std::shared_ptr<Core> core) {
    // If the start throws, nothing below runs: the answer stays unset, so Log goes on queueing.
    bool ready = co_await core->_bridge->Initialize();
    core->_initialized = ready;
    if (ready) {
        while (!core->_pendingMessages.empty()) {
            std::string line = std::move(core->_pendingMessages.front());
            // The line is moved out and popped before it is sent, so a bridge that throws or logs
            // again does not meet the same line at the front.
            core->_pendingMessages.pop_front();
            core->_bridge->Log(line);
        }
    } else {
        core->_pendingMessages.clear();
    }
}

engine::Task<void> BaseLogManager::FirstOf(engine::Task<void> bridge, engine::Task<void> timeout) {
    // A bridge whose start failed leaves the manager queueing; say why once, even when the
    // failure comes after the time-out has ended the start.
    Internal::LogFailure(bridge, "[Ambrix]", "Log bridge start");
    co_await engine::WhenAny(bridge, timeout);
}

engine::Task<void> BaseLogManager::Initialize(float timeOut) {
    // A later call gets the first task back, and its own timeOut is ignored.
    if (_initializer.IsValid()) return _initializer;
    engine::Task<void> bridge = StartBridge(m_core);
    double milliseconds = std::numeric_limits<double>::infinity();
    if (!std::isnan(timeOut) && timeOut >= 0.0f) {
        // 1.5 seconds gives 1500 ms, and 0.0005 gives 0.5, which truncates to 0. Negative or NaN
        // input skips this and leaves infinity.
        milliseconds = std::trunc(static_cast<double>(timeOut * 1000.0f));
    }
    engine::Task<void> timeout = engine::Delay(milliseconds);
    _initializer = FirstOf(std::move(bridge), std::move(timeout));
    return _initializer;
}

}  // namespace Ambrix
