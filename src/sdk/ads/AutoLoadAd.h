#pragma once
// Wrappers that make a unit load by itself: at initialisation, again after every failure with a
// growing back-off (2, 4, 8, 16, 32 seconds, then 64 seconds for every later attempt, on the
// scheduler's unscaled clock, without limit), and, for full-screen units, after every show.
// Overlapping loads share one loop. Observers and disposal pass to the wrapped unit.

#include "engine/async/Delay.h"
#include "engine/async/Task.h"
#include "sdk/ads/IAd.h"
#include "sdk/ads/IBannerAd.h"
#include "sdk/ads/IFullScreenAd.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace Ambrix {

/// The auto-load behaviour over a unit of interface I (IAd, IBannerAd or IFullScreenAd).
template <class I>
class AutoLoadAdBase : public I, public std::enable_shared_from_this<AutoLoadAdBase<I>> {
public:
    /// Milliseconds waited after the `retries`-th failed attempt in a row.
    static double BackOffMilliseconds(int retries) { return 1000.0 * static_cast<double>(1 << std::min(retries, 6)); }

    explicit AutoLoadAdBase(std::shared_ptr<I> ad) : _ad(std::move(ad)) {}

    bool IsLoaded() const override { return _ad->IsLoaded(); }
    /// Initialises the wrapped unit and starts loading without waiting.
    void Initialize() override {
        _ad->Initialize();
        Load().Forget();
    }
    /// Joins the running load loop, or starts one; answers true once a load has succeeded.
    engine::Task<bool> Load() override {
        auto self = this->weak_from_this().lock();
        if (_loadTask.IsValid()) {
            co_await engine::Task<void>(_loadTask);
            co_return true;
        }
        _loadTask = LoadLoop();
        std::exception_ptr failure;
        try {
            co_await engine::Task<void>(_loadTask);
        } catch (...) {
            failure = std::current_exception();
        }
        _loadTask = {};
        if (failure) std::rethrow_exception(failure);
        co_return true;
    }
    void Dispose() override { _ad->Dispose(); }

    std::int32_t AddObserver(AdObserver observer) override { return _ad->AddObserver(std::move(observer)); }
    bool RemoveObserver(std::int32_t id) override { return _ad->RemoveObserver(id); }
    void DispatchEvent(const std::function<void(const AdObserver&)>& dispatcher) override {
        _ad->DispatchEvent(dispatcher);
    }

    /// True while a load loop runs (tests).
    bool IsLoading() const { return _loadTask.IsValid(); }
    /// The wrapped unit.
    const std::shared_ptr<I>& Inner() const { return _ad; }

protected:
    std::shared_ptr<I> _ad;

private:
    engine::Task<void> LoadLoop() {
        auto self = this->weak_from_this().lock();
        int retries = 0;
        while (!co_await _ad->Load()) {
            ++retries;
            co_await engine::Delay(BackOffMilliseconds(retries));
        }
    }

    engine::Task<void> _loadTask;
};

/// The wrapper of a unit that is neither a banner nor a full-screen unit.
class AutoLoadAd final : public AutoLoadAdBase<IAd> {
public:
    using AutoLoadAdBase::AutoLoadAdBase;
};

/// A wrapped banner: the banner's properties pass through.
class AutoLoadBannerAd final : public AutoLoadAdBase<IBannerAd> {
public:
    using AutoLoadAdBase::AutoLoadAdBase;
    bool IsVisible() const override { return _ad->IsVisible(); }
    void SetIsVisible(bool visible) override { _ad->SetIsVisible(visible); }
    AdPosition RelativePosition() const override { return _ad->RelativePosition(); }
    void SetRelativePosition(AdPosition position) override { _ad->SetRelativePosition(position); }
    engine::Vector2 Position() const override { return _ad->Position(); }
    void SetPosition(engine::Vector2 position) override { _ad->SetPosition(position); }
    engine::Vector2 Anchor() const override { return _ad->Anchor(); }
    void SetAnchor(engine::Vector2 anchor) override { _ad->SetAnchor(anchor); }
    engine::Vector2 Size() const override { return _ad->Size(); }
};

/// A wrapped full-screen unit: every show, however it ends, starts the next load.
class AutoLoadFullScreenAd final : public AutoLoadAdBase<IFullScreenAd> {
public:
    using AutoLoadAdBase::AutoLoadAdBase;
    AdResult LoadAdCode() const override { return _ad->LoadAdCode(); }
    AdResult ShowAdCode() const override { return _ad->ShowAdCode(); }
    /// The wrapped show's result (or failure); then a load starts without waiting.
    engine::Task<ShowResult> Show() override;
};

}  // namespace Ambrix
