#pragma once
// What the four full-screen advertisement objects of the stand-in network share: their events,
// whether they can still be shown, their response information and their destruction. An object
// is handed out by its kind's Load once the network has filled the request; it can be shown
// once, until it expires (see AdNetwork).

#include "platform/admob/AdError.h"
#include "platform/admob/AdEvent.h"
#include "platform/admob/AdKind.h"
#include "platform/admob/AdValue.h"
#include "platform/admob/ResponseInfo.h"

#include <functional>
#include <memory>
#include <string>

namespace engine::standin::admob {

class AdNetwork;

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    /// The advertisement went on screen.
    AdEvent<> OnAdFullScreenContentOpened;
    /// The viewer closed it.
    AdEvent<> OnAdFullScreenContentClosed;
    /// It could not be shown.
    AdEvent<const AdError&> OnAdFullScreenContentFailed;
    /// An impression was counted.
    AdEvent<> OnAdImpressionRecorded;
    /// The viewer tapped it.
    AdEvent<> OnAdClicked;
    /// The impression earned this much.
    AdEvent<const AdValue&> OnAdPaid;

    /// True when Show would open it: not shown yet, not destroyed, not expired, network alive.
    bool CanShowAd() const;
    /// Frees it: no more events, CanShowAd false.
    void Destroy();
    bool IsDestroyed() const { return m_destroyed; }
    /// True once it has been put on screen.
    bool WasShown() const { return m_shown; }
    /// The request that served it.
    const ResponseInfo& GetResponseInfo() const { return m_info; }
    AdKind kind() const { return m_kind; }

protected:
    FullScreenAd(AdKind kind, ResponseInfo info);

    /// Shows it through the current network; `onReward` is called when a reward is earned.
    void ShowWith(std::function<void(const Reward&)> onReward);

    /// Requests an advertisement of `kind` and hands the caller a new T (made by `make`) or the
    /// error, under the network's event rule.
    template <class T, class Make>
    static void LoadAs(AdKind kind, const std::string& unitId,
                       std::function<void(std::shared_ptr<T>, const LoadAdError*)> callback, Make make);

private:
    friend class AdNetwork;
    static void RequestLoad(AdKind kind, const std::string& unitId,
                            std::function<void(const LoadAdError*, const ResponseInfo&)> done);

    AdKind m_kind;
    ResponseInfo m_info;
    double m_loadedAt = 0;
    bool m_shown = false;
    bool m_destroyed = false;
    std::weak_ptr<bool> m_network;  ///< the serving network's life token
    AdNetwork* m_networkPtr = nullptr;
};

template <class T, class Make>
void FullScreenAd::LoadAs(AdKind kind, const std::string& unitId,
                          std::function<void(std::shared_ptr<T>, const LoadAdError*)> callback, Make make) {
    RequestLoad(kind, unitId, [callback = std::move(callback), make](const LoadAdError* error, const ResponseInfo& info) {
        if (!callback) return;
        if (error) {
            callback(nullptr, error);
            return;
        }
        callback(make(info), nullptr);
    });
}

}  // namespace engine::standin::admob
