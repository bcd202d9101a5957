/*
 * Keeps the state that full-screen advertisements share: when they were loaded, whether they were
 * destroyed, and a weak token for their network. Loading goes to the shared network, while showing
 * goes back to the one captured at construction, provided it still exists.
 */
#include "platform/admob/FullScreenAd.h"

#include "platform/admob/AdNetwork.h"

namespace engine::standin::admob {

FullScreenAd::FullScreenAd(AdKind kind, ResponseInfo info)
    : m_kind(kind), m_info(std::move(info)), m_loadedAt(AdNetwork::Now()) {
    AdNetwork& network = AdNetwork::Shared();
    m_networkPtr = &network;
    m_network = network.LifeToken();
}

bool FullScreenAd::CanShowAd() const {
    if (m_destroyed || m_shown) return false;
    auto alive = m_network.lock();
    if (!alive || !*alive) return false;
    // App-open advertisements have an expiry of their own. The comparison is strict, so an age
    // equal to the limit already counts as expired.
    double expiry = m_kind == AdKind::AppOpen ? AdNetwork::kAppOpenExpirySeconds : AdNetwork::kExpirySeconds;
    return AdNetwork::Now() - m_loadedAt < expiry;
}

void FullScreenAd::Destroy() {
    m_destroyed = true;
    OnAdFullScreenContentOpened.Clear();
    OnAdFullScreenContentClosed.Clear();
    OnAdFullScreenContentFailed.Clear();
    OnAdImpressionRecorded.Clear();
    OnAdClicked.Clear();
    OnAdPaid.Clear();
}

void FullScreenAd::ShowWith(std::function<void(const Reward&)> onReward) {
    auto alive = m_network.lock();
    if (!alive || !*alive) return;  // the network that served it is gone: nothing can show it
    m_networkPtr->Show(*this, std::move(onReward));
}

void FullScreenAd::RequestLoad(AdKind, const std::string& unitId,
                               std::function<void(const LoadAdError*, const ResponseInfo&)> done) {
    // The kind is not passed on: the network's request takes just the unit id and the callback.
    AdNetwork::Shared().RequestLoad(unitId, std::move(done));
}

}  // namespace engine::standin::admob
