#pragma once
// The game's analytics events as the bonus screens report them: resolved from the SDK locator at
// each use, null while none is provided (then nothing is reported).

#include "sdk/ServiceException.h"
#include "sdk/ServiceLocator.h"
#include "sdk/analytics/IFirebaseAnalytics.h"

#include <memory>

namespace reef {

inline std::shared_ptr<Ambrix::IFirebaseAnalytics> GameAnalytics() {
    try {
        return Ambrix::ServiceLocator::Instance().Resolve<Ambrix::IFirebaseAnalytics>();
    } catch (const Ambrix::ServiceException&) {
        return nullptr;
    }
}

}  // namespace reef
