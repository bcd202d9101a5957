/*
 * Turns raw deep-link URLs into records, keeps them and passes them to observers. The launch URL
 * and later activations both go through HandleUrl, which runs Parse first, so a refused URL leaves
 * no record and reaches no observer. Parse narrows views over the one text, taking off scheme,
 * fragment and query, and leaves the authority to HostOf.
 */
#include "sdk/EngineDeeplinkListener.h"

#include "sdk/FormatException.h"

#include "engine/app/Log.h"
#include "platform/android/DeepLinkEvents.h"

#include <cctype>
#include <exception>

namespace Ambrix {

namespace {

using engine::standin::android::DeepLinkEvents;

bool IsSchemeChar(char c, bool first) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalpha(byte)) return true;
    return !first && (std::isdigit(byte) || c == '+' || c == '-' || c == '.');
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

[[noreturn]] void Refuse(const std::string& problem) { throw FormatException("Invalid deep link URL: " + problem); }

// The host of an authority "user@host:port" or "[v6]:port"; checks the port.
std::string HostOf(std::string_view authority) {
    // The last '@' ends the user part, so "a@b@host" yields "host".
    std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host = authority;
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        std::size_t close = authority.find(']');
        if (close == std::string_view::npos) Refuse("unclosed '[' in the host");
        // Brackets stay part of the host, and colons inside them do not start the port: "[::1]:80"
        // gives host "[::1]" and port "80".
        host = authority.substr(0, close + 1);
        std::string_view rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') Refuse("unexpected text after the host");
            port = rest.substr(1);
        }
    } else {
        std::size_t colon = authority.find(':');
        if (colon != std::string_view::npos) {
            host = authority.substr(0, colon);
            port = authority.substr(colon + 1);
        }
    }
    if (!port.empty()) {
        // At most five digits keep std::stoi within int; 99999 then still fails the 65535 check.
        // An empty port, as in "host:", is accepted.
        if (port.size() > 5) Refuse("port out of range");
        for (char c : port) {
            if (!std::isdigit(static_cast<unsigned char>(c))) Refuse("port is not a number");
        }
        if (std::stoi(std::string(port)) > 65535) Refuse("port out of range");
    }
    if (!host.starts_with('[') && host.find_first_of("[]") != std::string_view::npos) {
        Refuse("misplaced bracket in the host");
    }
    return Lower(host);
}

}  // namespace

EngineDeeplinkListener::EngineDeeplinkListener() {
    // The handler captures this, so the subscription must end before the object does; the
    // destructor sees to that through Dispose.
    m_subscription = DeepLinkEvents::Subscribe([this](const std::string& url) { HandleUrl(url); });
    std::string launchUrl = DeepLinkEvents::AbsoluteUrl();
    if (!launchUrl.empty()) {
        try {
            // No observer can be registered during construction, so the launch record is found
            // only through GetLastData.
            HandleUrl(launchUrl);
        } catch (const std::exception& error) {
            // The listener stays usable for later links.
            engine::Log::Error("[Ambrix] {}", error.what());
        }
    }
}

EngineDeeplinkListener::~EngineDeeplinkListener() { Dispose(); }

void EngineDeeplinkListener::Dispose() {
    // Zero marks no active subscription, so the destructor may run this again after an explicit
    // call.
    if (m_subscription == 0) return;
    DeepLinkEvents::Unsubscribe(m_subscription);
    m_subscription = 0;
}

DeeplinkInfo EngineDeeplinkListener::Parse(std::string_view url) {
    if (url.empty()) Refuse("empty");
    if (url.size() > MaxUrlLength) Refuse("longer than " + std::to_string(MaxUrlLength) + " bytes");
    for (char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) Refuse("holds a control character");
    }
    // The first colon ends the scheme; in "shop?x=a:b" the text before it holds a '?', so the URL
    // is refused.
    std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) Refuse("no scheme");
    for (std::size_t i = 0; i < colon; ++i) {
        if (!IsSchemeChar(url[i], i == 0)) Refuse("malformed scheme");
    }
    DeeplinkInfo info;
    info.Scheme = Lower(url.substr(0, colon));
    std::string_view rest = url.substr(colon + 1);

    std::size_t hash = rest.find('#');
    if (hash != std::string_view::npos) rest = rest.substr(0, hash);
    std::string_view query;
    std::size_t question = rest.find('?');
    if (question != std::string_view::npos) {
        query = rest.substr(question + 1);
        rest = rest.substr(0, question);
    }
    if (rest.starts_with("//")) {
        std::string_view authority = rest.substr(2);
        std::size_t slash = authority.find('/');
        if (slash != std::string_view::npos) authority = authority.substr(0, slash);
        info.Host = HostOf(authority);
    }

    while (!query.empty()) {
        std::size_t amp = query.find('&');
        // Without a further '&' the pair is the whole rest. "a=1&&b&a=2=3" ends with a as "2=3"
        // and b as the empty text.
        std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (pair.empty()) continue;
        std::size_t equals = pair.find('=');
        std::string name(pair.substr(0, equals));
        std::string value = equals == std::string_view::npos ? std::string() : std::string(pair.substr(equals + 1));
        info.Params[std::move(name)] = std::move(value);
    }
    return info;
}

void EngineDeeplinkListener::HandleUrl(const std::string& url) {
    DeeplinkInfo info = Parse(url);
    // Stored before the dispatch, so an observer that calls GetLastData finds this record, and it
    // stays even if an observer throws.
    m_lastData.push_back(info);
    m_observers.DispatchEvent([&info](const DeeplinkObserver& observer) {
        if (observer.OnDeeplinkActivated) observer.OnDeeplinkActivated(info);
    });
}

}  // namespace Ambrix
