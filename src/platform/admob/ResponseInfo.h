#pragma once
// What the network tells about the request that served (or failed to serve) an advertisement:
// its response id and, when one filled it, the ad source that did.

#include <optional>
#include <string>

namespace engine::standin::admob {

/// One ad source that took part in a request.
struct AdapterResponseInfo {
    std::string adSourceName;   ///< e.g. "Reefshot House Ads"; may be empty
    std::string adSourceId;
    std::string adapterClassName;
    long long latencyMillis = 0;
};

/// The response of one request.
class ResponseInfo {
public:
    ResponseInfo() = default;
    ResponseInfo(std::string responseId, std::optional<AdapterResponseInfo> loaded)
        : m_responseId(std::move(responseId)), m_loaded(std::move(loaded)) {}

    /// The request's id; empty when there was no request.
    const std::string& GetResponseId() const { return m_responseId; }
    /// The ad source that served the advertisement, or null when none did.
    const AdapterResponseInfo* GetLoadedAdapterResponseInfo() const { return m_loaded ? &*m_loaded : nullptr; }

private:
    std::string m_responseId;
    std::optional<AdapterResponseInfo> m_loaded;
};

}  // namespace engine::standin::admob
