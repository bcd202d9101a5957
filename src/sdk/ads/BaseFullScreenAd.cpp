/*
 * Guards a full-screen bridge with readiness checks and passes its results on. Initialize must
 * come first, since Load and Show otherwise answer NotInitialized without reaching the bridge.
 * Both coroutines hold a share of the unit while suspended.
 */
#include "sdk/ads/BaseFullScreenAd.h"

#include <fmt/format.h>

namespace Ambrix {

static_assert(Internal::HasInjectList<BaseFullScreenAd>, "the log manager is filled by injection");

BaseFullScreenAd::BaseFullScreenAd(IServiceLocator& serviceLocator, std::unique_ptr<IFullScreenAdBridge> bridge)
    : _bridge(std::move(bridge)) {
    serviceLocator.ResolveInjection(*this);
}

void BaseFullScreenAd::Initialize() {
    _bridge->Initialize();
    _initialized = true;
}

engine::Task<bool> BaseFullScreenAd::Load() {
    if (!_initialized) {
        _loadAdCode = AdResult::NotInitialized;
        co_return false;
    }
    // The unit stays alive while its load runs, whoever drops it meanwhile.
    std::shared_ptr<BaseFullScreenAd> self = weak_from_this().lock();
    AdLoadResult outcome = co_await _bridge->Load();
    // Stored before the observers are told, so one that asks LoadAdCode from its callback gets
    // this load's code.
    _loadAdCode = _bridge->LoadAdCode();
    if (outcome.loaded) {
        DispatchLoaded();
        co_return true;
    }
    _logManager->Log("message=" + outcome.message, "Load", __FILE__, __LINE__);
    DispatchFailedToLoad(outcome.message);
    co_return false;
}

engine::Task<ShowResult> BaseFullScreenAd::Show() {
    // Null when no shared_ptr owns the unit; the caller must then keep it alive until the show
    // ends.
    std::shared_ptr<BaseFullScreenAd> self = weak_from_this().lock();
    ShowResult result;
    // Initialisation is tested before loading, so a unit that is neither reports NotInitialized.
    if (!_initialized) {
        result = {AdResult::NotInitialized, "No ads"};
    } else if (!IsLoaded()) {
        result = {AdResult::NotLoaded, "No ads"};
    } else {
        result = co_await _bridge->Show();
    }
    _logManager->Log(fmt::format("result={} message={}", ToString(result.result), result.message), "Show", __FILE__,
                     __LINE__);
    co_return result;
}

}  // namespace Ambrix
