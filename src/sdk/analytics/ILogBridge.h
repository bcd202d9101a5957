#pragma once
// The backend behind a BaseLogManager: the console or the crash-report breadcrumbs.

#include "engine/async/Task.h"

#include <string>

namespace Ambrix::Internal {

class ILogBridge {
public:
    virtual ~ILogBridge() = default;
    /// Starts the backend; answers whether lines can be written to it.
    virtual engine::Task<bool> Initialize() = 0;
    /// Writes one formatted line. Called only after Initialize answered true.
    virtual void Log(const std::string& message) = 0;
};

}  // namespace Ambrix::Internal
