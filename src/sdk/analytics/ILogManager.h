#pragma once
// The SDK's log service for source-located lines. Implementations queue lines until their
// backend is ready (see BaseLogManager).

#include "engine/async/Task.h"
#include "sdk/ServiceAttribute.h"

#include <cstdint>
#include <string>

namespace Ambrix {

class ILogManager {
public:
    virtual ~ILogManager() = default;

    /// Starts the backend once; the task completes when it has answered or after `timeOut`
    /// seconds, whichever comes first. Later calls return the same task.
    virtual engine::Task<void> Initialize(float timeOut) = 0;

    /// Logs "File:Line: member[: message]"; callers pass their own operation name and source
    /// location (see AMBRIX_LOG below).
    virtual void Log(const std::string& message, const std::string& memberName,
                     const std::string& sourceFilePath, std::int32_t sourceLineNumber) = 0;
};

}  // namespace Ambrix

AMBRIX_SERVICE_TYPE(Ambrix::ILogManager);

/// Logs `message` on `manager` (an ILogManager reference) with the caller's function, file, line.
#define AMBRIX_LOG(manager, message) (manager).Log((message), __func__, __FILE__, __LINE__)
