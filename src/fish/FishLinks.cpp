#include "fish/FishLinks.h"

#include "sdk/ServiceException.h"
#include "sdk/ServiceLocator.h"
#include "sdk/analytics/IFirebaseAnalytics.h"

#include <memory>

namespace reef {
namespace {

// The analytics service may be provided after the fish start, or never (a bare field), so it
// is looked up at each report rather than once.
std::shared_ptr<Ambrix::IFirebaseAnalytics> Analytics() {
    try {
        return Ambrix::ServiceLocator::Instance().Resolve<Ambrix::IFirebaseAnalytics>();
    } catch (const Ambrix::ServiceException&) {
        return nullptr;
    }
}

}  // namespace

FishLinks FishLinks::Defaults() {
    FishLinks links;
    links.updateFishValue = [](int kind, int value) {
        if (auto analytics = Analytics()) analytics->UpdateFishValue(kind, value);
    };
    links.updateFishCount = [](int kind, int count) {
        if (auto analytics = Analytics()) analytics->UpdateFishCount(kind, count);
    };
    return links;
}

FishLinks& Links() {
    static FishLinks links = FishLinks::Defaults();
    return links;
}

}  // namespace reef
