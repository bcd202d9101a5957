#pragma once
// The deep-link listener over the engine's deep-link delivery: it handles the launch URL at
// creation and every URL the app is opened through afterwards. Main-thread only.
//
// URLs come from outside and may be of any shape: one that cannot be read is refused with an
// error naming the problem (logged for the launch URL and for activations), never a crash.

#include "sdk/IDeeplinkListener.h"
#include "sdk/ObserverManager.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Ambrix {

class EngineDeeplinkListener : public IDeeplinkListener {
public:
    /// Longest URL accepted, in bytes.
    static constexpr std::size_t MaxUrlLength = 8192;

    /// Subscribes to deep-link activations and handles the launch URL when there is one.
    EngineDeeplinkListener();
    /// Disposes.
    ~EngineDeeplinkListener() override;
    EngineDeeplinkListener(const EngineDeeplinkListener&) = delete;
    EngineDeeplinkListener& operator=(const EngineDeeplinkListener&) = delete;

    std::int32_t AddObserver(DeeplinkObserver observer) override { return m_observers.AddObserver(std::move(observer)); }
    bool RemoveObserver(std::int32_t id) override { return m_observers.RemoveObserver(id); }
    void DispatchEvent(const std::function<void(const DeeplinkObserver&)>& dispatcher) override {
        m_observers.DispatchEvent(dispatcher);
    }
    std::vector<DeeplinkInfo> GetLastData() const override { return m_lastData; }
    /// Unsubscribes from the engine's event; idempotent.
    void Dispose() override;

    /// Handles one URL: parses it, keeps the record and tells the observers. Throws
    /// Ambrix::FormatException naming the problem when the URL cannot be read.
    void HandleUrl(const std::string& url);

    /// The record of `url`: lower-case scheme and host; the query (up to any '#') split at each
    /// '&' into pairs, each split at its first '=' (a pair without one maps to the empty text, a
    /// repeated name keeps its last value, empty pairs are skipped). Values stay as written.
    /// Throws Ambrix::FormatException for an empty or over-long URL, a missing or malformed
    /// scheme, control characters, or a malformed port or host.
    static DeeplinkInfo Parse(std::string_view url);

private:
    ObserverManager<DeeplinkObserver> m_observers;
    std::vector<DeeplinkInfo> m_lastData;
    std::uint64_t m_subscription = 0;
};

}  // namespace Ambrix
