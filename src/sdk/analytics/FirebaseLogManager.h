#pragma once
// The log manager over the crash-report breadcrumbs, made by its builder.

#include "sdk/analytics/ILogManager.h"

#include <memory>

namespace Ambrix {

class FirebaseLogManager {
public:
    /// Builds a BaseLogManager over a new FirebaseLogBridge. It has no settings.
    class Builder {
    public:
        /// The built manager; each call makes a new one.
        std::shared_ptr<ILogManager> Build() const;
    };
};

}  // namespace Ambrix
