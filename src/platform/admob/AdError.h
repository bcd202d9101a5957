#pragma once
// Errors the stand-in ad network reports, shaped like the device SDK's: a numeric code, the
// domain that raised it and a human-readable message (which may be empty).

#include "platform/admob/ResponseInfo.h"

#include <string>

namespace engine::standin::admob {

/// An error of a show or of the ad inspector.
class AdError {
public:
    /// The network's own error domain.
    static constexpr const char* kDomain = "com.reefshot.standin.ads";

    AdError() = default;
    AdError(int code, std::string message, std::string domain = kDomain)
        : m_code(code), m_domain(std::move(domain)), m_message(std::move(message)) {}

    /// The error code (load errors: 0 internal, 1 invalid request, 2 network, 3 no fill).
    int GetCode() const { return m_code; }
    /// Where the error came from.
    const std::string& GetDomain() const { return m_domain; }
    /// What went wrong; may be empty.
    const std::string& GetMessage() const { return m_message; }

private:
    int m_code = 0;
    std::string m_domain = kDomain;
    std::string m_message;
};

/// An error of a load, with the response information of the failed request.
class LoadAdError : public AdError {
public:
    LoadAdError() = default;
    LoadAdError(int code, std::string message, ResponseInfo info = {})
        : AdError(code, std::move(message)), m_info(std::move(info)) {}

    /// The response of the failed request (no loaded adapter).
    const ResponseInfo& GetResponseInfo() const { return m_info; }

private:
    ResponseInfo m_info;
};

/// An error of the ad inspector.
using AdInspectorError = AdError;

}  // namespace engine::standin::admob
