#pragma once
// The log manager that writes to the engine console (what the ad units log through).

#include "sdk/analytics/BaseLogManager.h"

namespace Ambrix {

class EngineLogManager : public BaseLogManager {
public:
    /// A BaseLogManager over a new EngineLogBridge.
    EngineLogManager();
};

}  // namespace Ambrix
