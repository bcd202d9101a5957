#pragma once
// What the four AdMob full-screen bridges share (interstitial, app-open, rewarded, rewarded
// interstitial): loading one advertisement object of the format, subscribing to its events and
// turning a show into an outcome. A show waits for the close (Completed) or a failure to show
// (Failed, the network's message). Rewarded formats also track the reward: the opened event
// clears it, the reward callback sets it, and a close is answered half a second later, so a
// reward that arrives just after the close still counts (else Canceled, "Canceled").
//
// The bridges never set their own codes: LoadAdCode and ShowAdCode read NotConfigured.

#include "sdk/ads/IAdMobAdListener.h"
#include "sdk/ads/IFullScreenAdBridge.h"

#include "engine/async/Delay.h"
#include "engine/async/TaskCompletionSource.h"
#include "platform/admob/AdError.h"
#include "platform/admob/AdValue.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Ambrix::Internal {

template <class Ad>
class AdMobFullScreenAdBridge : public IFullScreenAdBridge {
public:
    /// Milliseconds between the close of a rewarded advertisement and its outcome.
    static constexpr double kRewardGraceMilliseconds = 500;

    ~AdMobFullScreenAdBridge() override {
        *_alive = false;
        Dispose();
    }

    AdResult LoadAdCode() const override { return _loadAdCode; }
    AdResult ShowAdCode() const override { return _showAdCode; }
    void Initialize() override {}
    bool IsLoaded() const override { return _ad != nullptr; }

    /// Destroys the held advertisement, requests a new one and answers (loaded, message).
    engine::Task<AdLoadResult> Load() override {
        if (_ad) {
            _ad->Destroy();
            _ad.reset();
        }
        engine::TaskCompletionSource<Answer> answered;
        RequestAd([answered](std::shared_ptr<Ad> ad, const engine::standin::admob::LoadAdError* error) mutable {
            Answer a;
            a.ad = std::move(ad);
            if (error) a.error = error->GetMessage();
            answered.TrySetResult(std::move(a));
        });
        std::weak_ptr<bool> alive = _alive;
        Answer answer = co_await answered.GetTask();
        if (auto token = alive.lock(); !token || !*token) co_return AdLoadResult{false, ""};
        std::shared_ptr<Ad> loaded;
        std::string message;
        if (answer.error) {
            message = *answer.error;
        } else if (answer.ad) {
            Subscribe(answer.ad);
            loaded = answer.ad;
        }
        _ad = loaded;
        co_return AdLoadResult{loaded != nullptr, message};
    }

    /// (Failed, "Failed to show") when the network cannot show the held advertisement;
    /// otherwise shows it and answers how the show ended.
    engine::Task<ShowResult> Show() override {
        if (!_ad || !_ad->CanShowAd()) co_return ShowResult{AdResult::Failed, "Failed to show"};
        _tcs.emplace();
        engine::Task<ShowResult> pending = _tcs->GetTask();
        std::weak_ptr<bool> alive = _alive;
        std::optional<ShowResult> outcome;
        std::exception_ptr failure;
        try {
            ShowAd(*_ad);
            outcome = co_await pending;
        } catch (...) {
            failure = std::current_exception();
        }
        if (auto token = alive.lock(); token && *token) _tcs.reset();
        if (failure) std::rethrow_exception(failure);
        co_return std::move(*outcome);
    }

    /// Destroys the held advertisement.
    void Dispose() override {
        if (!_ad) return;
        _ad->Destroy();
        _ad.reset();
    }

protected:
    using LoadCallback = std::function<void(std::shared_ptr<Ad>, const engine::standin::admob::LoadAdError*)>;

    AdMobFullScreenAdBridge(std::string id, IAdMobAdListener& listener, AdFormat format, bool rewarded)
        : _id(std::move(id)), _listener(listener), _format(format), _rewardedFormat(rewarded) {}

    /// Asks the network for an advertisement of the format for `_id`.
    virtual void RequestAd(LoadCallback callback) = 0;
    /// Puts `ad` on screen; rewarded formats pass OnReward as the reward callback.
    virtual void ShowAd(Ad& ad) = 0;
    /// The reward callback of rewarded formats.
    std::function<void(const engine::standin::admob::Reward&)> RewardCallback() {
        return [this, alive = std::weak_ptr<bool>(_alive)](const engine::standin::admob::Reward&) {
            if (auto token = alive.lock(); token && *token) _isRewarded = true;
        };
    }

    const std::string _id;

private:
    struct Answer {
        std::shared_ptr<Ad> ad;
        std::optional<std::string> error;
    };

    void Complete(ShowResult result) {
        if (_tcs) _tcs->TrySetResult(std::move(result));
    }

    void Subscribe(const std::shared_ptr<Ad>& ad) {
        std::weak_ptr<bool> alive = _alive;
        auto live = [alive] {
            auto token = alive.lock();
            return token && *token;
        };
        if (_rewardedFormat) {
            ad->OnAdFullScreenContentOpened.Add([this, live] {
                if (live()) _isRewarded = false;
            });
        }
        ad->OnAdFullScreenContentFailed.Add([this, live](const engine::standin::admob::AdError& error) {
            if (live()) Complete({AdResult::Failed, error.GetMessage()});
        });
        ad->OnAdFullScreenContentClosed.Add([this, live] {
            if (!live()) return;
            if (!_rewardedFormat) {
                Complete({AdResult::Completed, ""});
                return;
            }
            engine::Delay(kRewardGraceMilliseconds).ContinueWith([this, live](const engine::Task<void>& wait) {
                if (wait.Exception() || !live() || !_tcs) return;
                Complete(_isRewarded ? ShowResult{AdResult::Completed, ""} : ShowResult{AdResult::Canceled, "Canceled"});
            });
        });
        std::weak_ptr<Ad> weakAd = ad;
        ad->OnAdPaid.Add([this, live, weakAd](const engine::standin::admob::AdValue& value) {
            if (!live()) return;
            std::string source;
            if (auto paidAd = weakAd.lock()) {
                if (const auto* adapter = paidAd->GetResponseInfo().GetLoadedAdapterResponseInfo())
                    source = adapter->adSourceName;
            }
            _listener.OnAdPaid(value.value, value.currencyCode, _format, _id, source);
        });
    }

    IAdMobAdListener& _listener;
    std::shared_ptr<Ad> _ad;
    std::optional<engine::TaskCompletionSource<ShowResult>> _tcs;
    bool _isRewarded = false;
    AdResult _loadAdCode = AdResult::NotConfigured;
    AdResult _showAdCode = AdResult::NotConfigured;
    AdFormat _format;
    bool _rewardedFormat;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Ambrix::Internal
