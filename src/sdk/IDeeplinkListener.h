#pragma once
// A source of deep links: observers hear of every URL handled, and the records handled so far
// can be read back.

#include "sdk/DeeplinkInfo.h"
#include "sdk/DeeplinkObserver.h"
#include "sdk/IObserverManager.h"

#include <vector>

namespace Ambrix {

class IDeeplinkListener : public IObserverManager<DeeplinkObserver> {
public:
    /// Every record handled so far, oldest first.
    virtual std::vector<DeeplinkInfo> GetLastData() const = 0;
    /// Stops listening; observers hear nothing more.
    virtual void Dispose() = 0;
};

}  // namespace Ambrix
