/*
 * Simulates an ad network: it starts up, answers loads after a set latency, and runs one
 * full-screen show at a time. Timed steps go through After and results reach the game through
 * RaiseEvent; both check m_alive, so late callbacks are dropped once the network is destroyed. A
 * show lives in m_session from Show through ReachEnd to Close, and its id lets timers tell it from
 * a later show. Networks nest: each one becomes current when constructed and hands back to the
 * previous one.
 */
#include "platform/admob/AdNetwork.h"

#include "platform/admob/AdInspectorOverlay.h"
#include "platform/admob/AdOverlay.h"
#include "platform/admob/FullScreenAd.h"

#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/async/Delay.h"
#include "engine/async/TaskScheduler.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine::standin::admob {

namespace {

AdNetwork* g_current = nullptr;

std::unique_ptr<AdNetwork>& SharedSlot() {
    static std::unique_ptr<AdNetwork> shared;
    return shared;
}

// What one impression of each kind earns, in micros of a US dollar: banners earn little,
// rewarded views the most.
constexpr std::array<int64_t, 5> kDefaultImpressionValues = {800, 9000, 12000, 18000, 25000};

// The enum value is the array index, so kDefaultImpressionValues must keep the order of AdKind:
// Interstitial is 2 and earns 12000 micros.
size_t Slot(AdKind kind) { return static_cast<size_t>(kind); }

}  // namespace

const char* KindName(AdKind kind) {
    switch (kind) {
        case AdKind::Banner: return "banner";
        case AdKind::AppOpen: return "app_open";
        case AdKind::Interstitial: return "interstitial";
        case AdKind::RewardedInterstitial: return "rewarded_interstitial";
        case AdKind::Rewarded: return "rewarded";
    }
    return "unknown";
}

AdNetwork::AdNetwork(AdNetworkSettings settings)
    : m_settings(std::move(settings)), m_random(m_settings.seed), m_previous(g_current),
      m_impressionValues(kDefaultImpressionValues) {
    // m_previous took the old value in the initialiser list, before this line replaces it.
    g_current = this;
}

AdNetwork::~AdNetwork() {
    *m_alive = false;
    // Each screen is unbound before it is destroyed, so it holds no pointer to this network while
    // it waits to go.
    if (AdOverlay* overlay = m_overlay.Get()) {
        overlay->Unbind();
        GameObject::Destroy(&overlay->gameObject());
    }
    if (AdInspectorOverlay* inspector = m_inspector.Get()) {
        inspector->Unbind();
        GameObject::Destroy(&inspector->gameObject());
    }
    // Only the current network hands back; one destroyed while another is current leaves g_current
    // alone.
    if (g_current == this) g_current = m_previous;
}

AdNetwork* AdNetwork::Current() { return g_current; }

AdNetwork& AdNetwork::Shared() {
    if (g_current) return *g_current;
    // The run's own network stays for the rest of the process; it is current whenever no
    // other network has been constructed above it.
    auto& slot = SharedSlot();
    if (!slot) slot = std::make_unique<AdNetwork>();
    // The constructor has already done this for a new network; the line matters when the shared
    // one exists but is not current.
    g_current = slot.get();
    return *slot;
}

// ---- settings ------------------------------------------------------------------------------------

void AdNetwork::SetSettings(AdNetworkSettings settings) {
    m_settings = std::move(settings);
    // Reseeding restarts the random sequence, so the same seed and the same loads give the same
    // fills, even when only another setting changed.
    m_random.Seed(m_settings.seed);
}

void AdNetwork::SetFillRate(double fillRate) {
    // NaN is tested first because clamp would pass it through; it counts as no fill.
    m_settings.fillRate = std::isnan(fillRate) ? 0.0 : std::clamp(fillRate, 0.0, 1.0);
}

// Negative values and NaN both fail the comparison and become 0.
void AdNetwork::SetLatency(double seconds) { m_settings.latencySeconds = seconds > 0 ? seconds : 0; }

void AdNetwork::SetLoadError(int code, std::string message) {
    m_settings.errorCode = code;
    m_settings.errorMessage = std::move(message);
}

// An empty optional queues a fill, a value queues that failure. RequestLoad takes one entry per
// load, oldest first, ahead of its own checks.
void AdNetwork::QueueLoadOutcome(std::optional<LoadAdError> outcome) { m_queuedLoads.push_back(std::move(outcome)); }

void AdNetwork::FailNextShow(AdError error) { m_nextShowError = std::move(error); }

void AdNetwork::SetImpressionValue(AdKind kind, int64_t micros) { m_impressionValues[Slot(kind)] = micros; }

int64_t AdNetwork::ImpressionValue(AdKind kind) const { return m_impressionValues[Slot(kind)]; }

// ---- start and configuration -------------------------------------------------------------------

void AdNetwork::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    // Once started, a further call gets its status without the latency.
    if (m_initialized) {
        RaiseEvent([onComplete = std::move(onComplete)] {
            InitializationStatus status;
            status.adapters["ReefshotHouseAdsAdapter"] = InitializationStatus::State::Ready;
            if (onComplete) onComplete(status);
        });
        return;
    }
    // Calls made during the start join the same wait, so one timer answers them all.
    if (onComplete) m_initWaiters.push_back(std::move(onComplete));
    if (m_initializing) return;
    m_initializing = true;
    After(m_settings.latencySeconds, [this] {
        m_initialized = true;
        m_initializing = false;
        // The list is moved out and the flags are set before any callback runs, because a callback
        // may call Initialize again; it then takes the already started path and does not touch
        // this loop.
        auto waiters = std::move(m_initWaiters);
        m_initWaiters.clear();
        for (auto& waiter : waiters) {
            RaiseEvent([waiter = std::move(waiter)] {
                InitializationStatus status;
                status.adapters["ReefshotHouseAdsAdapter"] = InitializationStatus::State::Ready;
                waiter(status);
            });
        }
    });
}

bool AdNetwork::IsTestDevice() const {
    const auto& ids = m_configuration.testDeviceIds;
    return std::find(ids.begin(), ids.end(), m_settings.deviceId) != ids.end();
}

void AdNetwork::OpenAdInspector(std::function<void(const AdInspectorError*)> onClosed) {
    // A second opening is refused with an error and leaves the first caller's callback in place.
    if (m_inspectorOpen) {
        RaiseEvent([onClosed = std::move(onClosed)] {
            AdInspectorError error(0, "The ad inspector is already open.");
            if (onClosed) onClosed(&error);
        });
        return;
    }
    m_inspectorOpen = true;
    m_inspectorClosed = std::move(onClosed);
    // Without an engine there is no screen, but the inspector still counts as open and
    // CloseInspector still reports.
    if (!m_inspector && Engine::TryCurrent()) m_inspector = &AdInspectorOverlay::Create(*this);
    if (AdInspectorOverlay* inspector = m_inspector.Get()) inspector->Present();
}

bool AdNetwork::CloseInspector() {
    if (!m_inspectorOpen) return false;
    m_inspectorOpen = false;
    if (AdInspectorOverlay* inspector = m_inspector.Get()) inspector->Hide();
    // The flag and the callback are cleared before the event, so a handler that opens the
    // inspector again is accepted and its new callback is kept.
    auto onClosed = std::move(m_inspectorClosed);
    m_inspectorClosed = nullptr;
    RaiseEvent([onClosed = std::move(onClosed)] {
        if (onClosed) onClosed(nullptr);
    });
    return true;
}

// ---- plumbing ------------------------------------------------------------------------------------

double AdNetwork::Now() {
    // Without a scheduler the clock stands at 0.
    TaskScheduler* scheduler = TaskScheduler::Current();
    return scheduler ? scheduler->Time() : 0.0;
}

// Posts the event to the scheduler, or runs it inside this call when main-thread events are off or
// there is no scheduler. Callers therefore update their own state before raising, since a handler
// may call straight back into the network.
void AdNetwork::RaiseEvent(std::function<void()> event) {
    if (!event) return;
    TaskScheduler* scheduler = TaskScheduler::Current();
    if (!m_mainThreadEvents || !scheduler) {
        event();
        return;
    }
    // The weak token covers both cases: the flag already false, or its owner gone.
    scheduler->Post([alive = std::weak_ptr<bool>(m_alive), event = std::move(event)] {
        if (auto token = alive.lock(); token && *token) event();
    });
}

void AdNetwork::After(double seconds, std::function<void()> fn) {
    // A timer cannot run without a scheduler: debug builds stop at the assert, others log and drop
    // the step, so its callback never comes.
    if (!TaskScheduler::Current()) {
        assert(false && "the stand-in ad network needs a TaskScheduler for its timers");
        Log::Error("stand-in ad network: no task scheduler; a timed step was dropped");
        return;
    }
    Delay(std::max(0.0, seconds) * 1000.0).ContinueWith([alive = std::weak_ptr<bool>(m_alive), fn = std::move(fn)](
                                                               const Task<void>& done) {
        // A delay that ended with an exception runs nothing.
        if (done.Exception()) return;
        if (auto token = alive.lock(); token && *token) fn();
    });
}

// The outcome is decided now and only delivered after the latency, so settings changed in between
// do not affect a load on its way. The first match wins: queued outcome, empty unit id, no
// connection, then the fill rate.
void AdNetwork::RequestLoad(const std::string& unitId, LoadCallback onDone) {
    ++m_stats.loadRequests;
    std::optional<LoadAdError> failure;
    if (!m_queuedLoads.empty()) {
        failure = std::move(m_queuedLoads.front());
        m_queuedLoads.pop_front();
    } else if (unitId.empty()) {
        failure = LoadAdError(1, "Invalid request. The ad unit id is empty.");
    } else if (Application::internetReachability() == NetworkReachability::NotReachable) {
        failure = LoadAdError(2, "Network error.");
    } else {
        double fill = m_settings.fillRate;
        // A number is drawn only for rates strictly between 0 and 1, so rates of 0 and 1 use up
        // none of the random sequence. At 0.3 the load fills when the draw is below 0.3.
        bool filled = fill >= 1.0 || (fill > 0.0 && m_random.Value() < static_cast<float>(fill));
        if (!filled) failure = LoadAdError(m_settings.errorCode, m_settings.errorMessage);
    }
    std::string responseId = "standin-" + std::to_string(++m_requestCounter);
    long long latencyMs = std::llround(m_settings.latencySeconds * 1000.0);
    After(m_settings.latencySeconds, [this, failure = std::move(failure), responseId, latencyMs,
                                      onDone = std::move(onDone)] {
        if (failure) {
            ++m_stats.failedLoads;
            // The error is rebuilt to carry this request's response id, with no adapter.
            LoadAdError error(failure->GetCode(), failure->GetMessage(), ResponseInfo(responseId, std::nullopt));
            RaiseEvent([onDone, error] {
                if (onDone) onDone(&error, error.GetResponseInfo());
            });
            return;
        }
        ++m_stats.fills;
        AdapterResponseInfo adapter;
        adapter.adSourceName = kHouseAdSource;
        adapter.adSourceId = "reefshot-house";
        adapter.adapterClassName = "ReefshotHouseAdsAdapter";
        adapter.latencyMillis = latencyMs;
        ResponseInfo info(responseId, adapter);
        RaiseEvent([onDone, info] {
            if (onDone) onDone(nullptr, info);
        });
    });
}

AdValue AdNetwork::RecordImpression(AdKind kind) {
    ++m_stats.impressions;
    AdValue value;
    value.value = m_impressionValues[Slot(kind)];
    m_stats.revenueMicros += value.value;
    return value;
}

// ---- shows ---------------------------------------------------------------------------------------

void AdNetwork::FailShow(FullScreenAd& ad, AdError error) {
    // A refused show opens no session and does not mark the ad as shown. The event holds a weak
    // pointer, so an ad released or destroyed meanwhile hears nothing.
    ++m_stats.failedShows;
    RaiseEvent([weak = ad.weak_from_this(), error = std::move(error)] {
        if (auto target = weak.lock(); target && !target->IsDestroyed()) target->OnAdFullScreenContentFailed.Raise(error);
    });
}

void AdNetwork::Show(FullScreenAd& ad, std::function<void(const Reward&)> onReward) {
    // A planned error goes before the ad's own checks and is used up by this show, whatever state
    // the ad is in.
    if (m_nextShowError) {
        AdError error = std::move(*m_nextShowError);
        m_nextShowError.reset();
        FailShow(ad, std::move(error));
        return;
    }
    // The first failing check picks the code, so a destroyed ad reports 0 even while another one
    // is showing.
    if (ad.IsDestroyed()) return FailShow(ad, AdError(0, "The ad has been destroyed."));
    if (ad.WasShown()) return FailShow(ad, AdError(1, "The ad has already been shown."));
    if (!ad.CanShowAd()) return FailShow(ad, AdError(2, "The ad has expired."));
    if (m_session) return FailShow(ad, AdError(3, "Another ad is already showing."));

    ad.m_shown = true;
    ++m_stats.shows;
    Session session;
    session.id = ++m_sessionCounter;
    session.kind = ad.kind();
    session.ad = ad.weak_from_this();
    session.onReward = std::move(onReward);
    session.startedAt = Now();
    double wait = IsRewardedKind(ad.kind()) ? m_settings.rewardSeconds : m_settings.closeDelaySeconds;
    session.endsAt = session.startedAt + wait;
    // A rewarded advertisement can always be skipped; an interstitial only after its delay.
    session.closable = IsRewardedKind(ad.kind()) || wait <= 0;
    m_session = std::move(session);
    // Copied out because the handlers raised below may run at once and close the session; ReachEnd
    // then finds no session with this id and does nothing.
    unsigned id = m_session->id;

    // The overlay goes up inside this call, so it is on screen in the frame of the request.
    if (AdOverlay* overlay = EnsureOverlay()) overlay->Present(ad.kind(), IsTestDevice());

    AdValue value = RecordImpression(ad.kind());
    RaiseEvent([weak = ad.weak_from_this(), value] {
        auto target = weak.lock();
        if (!target || target->IsDestroyed()) return;
        target->OnAdFullScreenContentOpened.Raise();
        target->OnAdImpressionRecorded.Raise();
        target->OnAdPaid.Raise(value);
    });
    // With no wait the end is reached inside this call, after the opened event has been raised.
    if (wait <= 0) {
        ReachEnd(id);
    } else {
        After(wait, [this, id] { ReachEnd(id); });
    }
}

void AdNetwork::ReachEnd(unsigned sessionId) {
    // The timer may fire after the show was closed, or while a later one runs; the id check
    // ignores it then.
    if (!m_session || m_session->id != sessionId) return;
    Session& s = *m_session;
    if (IsRewardedKind(s.kind)) {
        // CompleteShow and the timer can both arrive here; the second finds the reward earned and
        // pays nothing more.
        if (s.earned) return;
        s.earned = true;
        // With a reward lag the reward is reported after the close instead (see Close).
        if (m_settings.rewardLagSeconds <= 0) PayReward(s.ad.lock(), s.onReward);
    } else {
        s.closable = true;
    }
    // Ending early moves the end to now: a show begun at 10 and due at 40, completed at 15, ends
    // at 15. One that ends late keeps its planned end.
    s.endsAt = std::min(s.endsAt, Now());
    if (AdOverlay* overlay = m_overlay.Get()) overlay->Refresh();
    ScheduleAutoClose(sessionId);
}

void AdNetwork::PayReward(const std::shared_ptr<FullScreenAd>& ad, std::function<void(const Reward&)> onReward) {
    // The reward is counted even when nobody listens or the ad is gone by the time the event runs.
    ++m_stats.rewards;
    if (!onReward) return;
    RaiseEvent([weak = std::weak_ptr<FullScreenAd>(ad), onReward = std::move(onReward)] {
        auto target = weak.lock();
        if (!target || target->IsDestroyed()) return;
        onReward(Reward{});
    });
}

void AdNetwork::ScheduleAutoClose(unsigned sessionId) {
    // A negative setting leaves the show open until Close is called; 0 closes it through a timer
    // of no length.
    if (m_settings.autoCloseSeconds < 0) return;
    After(m_settings.autoCloseSeconds, [this, sessionId] {
        if (m_session && m_session->id == sessionId) Close();
    });
}

std::optional<AdKind> AdNetwork::ShowingKind() const {
    if (!m_session) return std::nullopt;
    return m_session->kind;
}

bool AdNetwork::IsShowClosable() const { return m_session && m_session->closable; }

bool AdNetwork::IsRewardEarned() const { return m_session && m_session->earned; }

double AdNetwork::ShowSecondsLeft() const {
    if (!m_session) return 0;
    // A rewarded show counts down to the reward, the other kinds to the moment they can be closed.
    if (IsRewardedKind(m_session->kind) ? m_session->earned : m_session->closable) return 0;
    return std::max(0.0, m_session->endsAt - Now());
}

float AdNetwork::ShowProgress() const {
    if (!m_session) return 0;
    double total = m_session->endsAt - m_session->startedAt;
    // The finished state is tested before the fraction, so the bar reads full once the end is
    // reached. Otherwise a show from 10 to 15 gives (12 - 10) / 5 = 0.4 at time 12.
    if (IsRewardedKind(m_session->kind) ? m_session->earned : m_session->closable) return 1;
    if (total <= 0) return 1;
    return static_cast<float>(std::clamp((Now() - m_session->startedAt) / total, 0.0, 1.0));
}

bool AdNetwork::CompleteShow() {
    // The result says whether a show was running, not whether this call was what ended it.
    if (!m_session) return false;
    ReachEnd(m_session->id);
    return true;
}

bool AdNetwork::Close() {
    if (!m_session || !m_session->closable) return false;
    // The session is moved out and cleared before the closed event, so a handler may show the next
    // ad at once.
    Session s = std::move(*m_session);
    m_session.reset();
    if (AdOverlay* overlay = m_overlay.Get()) overlay->Hide();
    std::shared_ptr<FullScreenAd> ad = s.ad.lock();
    RaiseEvent([weak = s.ad] {
        auto target = weak.lock();
        if (target && !target->IsDestroyed()) target->OnAdFullScreenContentClosed.Raise();
    });
    // Skipping before the end leaves earned false and pays nothing. With a lag, ReachEnd held the
    // payment back and it is made here, after the close.
    if (IsRewardedKind(s.kind) && s.earned && m_settings.rewardLagSeconds > 0) {
        After(m_settings.rewardLagSeconds, [this, weak = s.ad, onReward = std::move(s.onReward)] {
            PayReward(weak.lock(), onReward);
        });
    }
    return true;
}

bool AdNetwork::ClickShow() {
    if (!m_session) return false;
    ++m_stats.clicks;
    // A click is counted and reported but leaves the show running, and repeated clicks each count.
    RaiseEvent([weak = m_session->ad] {
        auto target = weak.lock();
        if (target && !target->IsDestroyed()) target->OnAdClicked.Raise();
    });
    return true;
}

AdOverlay* AdNetwork::EnsureOverlay() {
    if (AdOverlay* overlay = m_overlay.Live()) return overlay;
    // Without an engine the show goes on with no picture; its timers and events do not depend on
    // the overlay.
    if (!Engine::TryCurrent()) return nullptr;
    m_overlay = &AdOverlay::Create(*this);
    return m_overlay.Get();
}

Canvas* AdNetwork::OverlayCanvas() const {
    AdOverlay* overlay = m_overlay.Live();
    return overlay ? overlay->canvas() : nullptr;
}

bool AdNetwork::OverlayVisible() const {
    AdOverlay* overlay = m_overlay.Live();
    // An overlay that exists but is hidden counts as not visible.
    return overlay && overlay->gameObject().activeInHierarchy();
}

}  // namespace engine::standin::admob
