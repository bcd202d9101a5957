/*
 * Runs the life of one banner: LoadAd asks the network for a creative, a fill updates the strip,
 * counts an impression and books the next refresh, and that refresh requests again. Answers and
 * timers arrive later, so each callback checks that the banner still lives and is not destroyed;
 * load and refresh callbacks also compare generations. Placement and visibility changes go through
 * UpdateStrip, which creates the strip when it is first needed. Destroy is final: later loads,
 * shows and taps have no effect.
 */
#include "platform/admob/BannerView.h"

#include "platform/admob/AdNetwork.h"
#include "platform/admob/BannerStrip.h"

#include "engine/app/Screen.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine::standin::admob {

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : m_unitId(std::move(adUnitId)), m_size(size), m_position(position) {
    AdNetwork& network = AdNetwork::Shared();
    m_networkPtr = &network;
    m_network = network.LifeToken();
}

// Callbacks still queued capture a raw this; they hold m_alive weakly and return once it is gone
// or false.
BannerView::~BannerView() {
    Destroy();
    *m_alive = false;
}

void BannerView::LoadAd(const AdRequest&) {
    if (m_destroyed) return;
    // A load under way and a refresh already booked carry the old number, so both are dropped and
    // the new request starts its own chain.
    ++m_generation;
    Request();
}

// Hands out the raw pointer only while the life token says the network exists, so callers must
// test for null rather than use m_networkPtr directly.
AdNetwork* BannerView::Network() const {
    auto token = m_network.lock();
    return token && *token ? m_networkPtr : nullptr;
}

float BannerView::Scale() const {
    AdNetwork* network = Network();
    return network ? network->DeviceScale() : 1.0f;
}

void BannerView::Request() {
    AdNetwork* network = Network();
    if (!network) return;
    unsigned generation = m_generation;
    network->RequestLoad(m_unitId, [this, alive = std::weak_ptr<bool>(m_alive), generation](
                                            const LoadAdError* error, const ResponseInfo& info) {
        auto token = alive.lock();
        if (!token || !*token || m_destroyed || generation != m_generation) return;
        if (error) {
            OnBannerAdLoadFailed.Raise(*error);
            // With no creative loaded there is no automatic retry; the caller has to use LoadAd
            // again.
            if (m_loaded) ScheduleRefresh(generation);  // a banner on screen keeps refreshing
            return;
        }
        OnFilled(info);
    });
}

void BannerView::OnFilled(const ResponseInfo& info) {
    m_loaded = true;
    m_info = info;
    m_impressionPending = true;
    UpdateStrip();
    OnBannerAdLoaded.Raise();
    // A listener of the event just raised may have called Destroy or Hide, so the state is read
    // again here. While hidden, the impression stays pending until Show.
    if (!m_destroyed && !m_hidden) CountImpression();  // an impression needs the banner on screen
    if (!m_destroyed) ScheduleRefresh(m_generation);
}

void BannerView::CountImpression() {
    AdNetwork* network = Network();
    if (!m_impressionPending || !network) return;
    // Cleared before recording, so repeated Show calls count a fill once. It is a flag and not a
    // count: two fills while hidden make one impression.
    m_impressionPending = false;
    AdValue value = network->RecordImpression(AdKind::Banner);
    network->RaiseEvent([this, alive = std::weak_ptr<bool>(m_alive), value] {
        auto token = alive.lock();
        if (token && *token && !m_destroyed) OnAdPaid.Raise(value);
    });
}

void BannerView::ScheduleRefresh(unsigned generation) {
    AdNetwork* network = Network();
    if (!network) return;
    double every = network->settings().bannerRefreshSeconds;
    // Zero or less turns automatic refresh off.
    if (every <= 0) return;
    network->After(every, [this, alive = std::weak_ptr<bool>(m_alive), generation] {
        auto token = alive.lock();
        if (!token || !*token || m_destroyed || generation != m_generation) return;
        // The generation is left alone, so this request continues the chain that LoadAd began.
        Request();
    });
}

void BannerView::Show() {
    if (m_destroyed) return;
    m_hidden = false;
    UpdateStrip();
    if (m_loaded) CountImpression();
}

void BannerView::Hide() {
    if (m_destroyed) return;
    m_hidden = true;
    UpdateStrip();
}

void BannerView::SetPosition(AdPosition position) {
    m_position = position;
    m_customPosition = false;
    UpdateStrip();
}

void BannerView::SetPosition(int xDp, int yDp) {
    m_customPosition = true;
    m_customDp = {static_cast<float>(xDp), static_cast<float>(yDp)};
    UpdateStrip();
}

void BannerView::Destroy() {
    if (m_destroyed) return;
    m_destroyed = true;
    m_loaded = false;
    if (BannerStrip* strip = m_strip.Live()) GameObject::Destroy(&strip->gameObject());
    m_strip.Reset();
    OnBannerAdLoaded.Clear();
    OnBannerAdLoadFailed.Clear();
    OnAdPaid.Clear();
    OnAdClicked.Clear();
}

float BannerView::GetHeightInPixels() const { return m_size.height * Scale(); }
float BannerView::GetWidthInPixels() const { return m_size.width * Scale(); }

Rect BannerView::ScreenRect() const {
    float w = GetWidthInPixels(), h = GetHeightInPixels();
    float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    if (m_customPosition) {
        float scale = Scale();
        return {m_customDp.x * scale, m_customDp.y * scale, w, h};
    }
    // A 320 x 50 banner at scale 2.5 is 800 x 125 pixels; on a 1080 x 1920 screen cx is then 140
    // and bottom 1795.
    float cx = (sw - w) / 2, right = sw - w, bottom = sh - h;
    switch (m_position) {
        case AdPosition::Top: return {cx, 0, w, h};
        case AdPosition::Bottom: return {cx, bottom, w, h};
        case AdPosition::TopLeft: return {0, 0, w, h};
        case AdPosition::TopRight: return {right, 0, w, h};
        case AdPosition::BottomLeft: return {0, bottom, w, h};
        case AdPosition::BottomRight: return {right, bottom, w, h};
        case AdPosition::Center: return {cx, (sh - h) / 2, w, h};
    }
    return {cx, bottom, w, h};
}

bool BannerView::StripVisible() const {
    BannerStrip* strip = m_strip.Live();
    return strip && strip->gameObject().activeInHierarchy();
}

bool BannerView::Click() {
    AdNetwork* network = Network();
    if (m_destroyed || !m_loaded || m_hidden || !network) return false;
    network->RaiseEvent([this, alive = std::weak_ptr<bool>(m_alive)] {
        auto token = alive.lock();
        if (token && *token && !m_destroyed) OnAdClicked.Raise();
    });
    return true;
}

void BannerView::UpdateStrip() {
    bool shown = m_loaded && !m_hidden && !m_destroyed;
    BannerStrip* strip = m_strip.Live();
    if (!strip) {
        // A banner with nothing to show makes no strip. Once made, the strip is deactivated while
        // hidden and used again.
        if (!shown || !Engine::TryCurrent()) return;
        strip = &BannerStrip::Create(*this);
        m_strip = strip;
    }
    AdNetwork* network = Network();
    strip->Place(ScreenRect(), network && network->IsTestDevice());
    strip->gameObject().SetActive(shown);
}

}  // namespace engine::standin::admob
