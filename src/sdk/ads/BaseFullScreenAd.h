#pragma once
// A full-screen unit over a network's full-screen bridge: it keeps the load outcome, tells its
// observers, logs failed loads and every show, and never fails a show it is not ready for.

#include "sdk/IServiceLocator.h"
#include "sdk/InjectAttribute.h"
#include "sdk/ads/IFullScreenAd.h"
#include "sdk/ads/IFullScreenAdBridge.h"
#include "sdk/ads/ObservedAd.h"
#include "sdk/analytics/ILogManager.h"

#include <memory>

namespace Ambrix {

class BaseFullScreenAd : public ObservedAd<IFullScreenAd>, public std::enable_shared_from_this<BaseFullScreenAd> {
public:
    /// The members the service locator fills.
    static constexpr auto Inject() { return InjectAttribute<&BaseFullScreenAd::_logManager>{}; }

    /// Takes `bridge`, then fills the log manager from `serviceLocator` (throws when it holds none).
    BaseFullScreenAd(IServiceLocator& serviceLocator, std::unique_ptr<IFullScreenAdBridge> bridge);

    bool IsLoaded() const override { return _bridge->IsLoaded(); }
    void Initialize() override;
    /// Not initialised: NotInitialized and false. Otherwise the bridge's load; a failure is
    /// logged ("message=...") and told to the observers.
    engine::Task<bool> Load() override;
    void Dispose() override { _bridge->Dispose(); }

    AdResult LoadAdCode() const override { return _loadAdCode; }
    AdResult ShowAdCode() const override { return _bridge->ShowAdCode(); }
    /// (NotInitialized, "No ads"), (NotLoaded, "No ads"), or the bridge's show; logged.
    engine::Task<ShowResult> Show() override;

private:
    std::shared_ptr<ILogManager> _logManager;
    std::unique_ptr<IFullScreenAdBridge> _bridge;
    bool _initialized = false;
    AdResult _loadAdCode = AdResult::NotLoaded;
};

}  // namespace Ambrix
