/*
 * Assembles a crash-log manager, a new bridge inside a new base manager, and returns it through
 * the log manager interface.
 */
#include "sdk/analytics/FirebaseLogManager.h"

#include "sdk/analytics/BaseLogManager.h"
#include "sdk/analytics/FirebaseLogBridge.h"

namespace Ambrix {

std::shared_ptr<ILogManager> FirebaseLogManager::Builder::Build() const {
    return std::make_shared<BaseLogManager>(std::make_shared<Internal::FirebaseLogBridge>());
}

}  // namespace Ambrix
