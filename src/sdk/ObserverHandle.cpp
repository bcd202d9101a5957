/*
 * Undoes the collected registrations by running their rollbacks from a local list, so a rollback
 * that calls Dispose again finds nothing left to run.
 */
#include "sdk/ObserverHandle.h"

#include <utility>

namespace Ambrix {

void ObserverHandle::Dispose() {
    std::vector<std::function<void()>> rollbacks = std::move(_rollbacks);
    _rollbacks.clear();
    for (const std::function<void()>& rollback : rollbacks) rollback();
}

}  // namespace Ambrix
