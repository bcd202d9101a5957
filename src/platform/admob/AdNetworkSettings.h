#pragma once
// How the stand-in ad network behaves: how often and how fast loads fill, what an unfilled load
// fails with, and how a shown advertisement runs. The values come from settings.json ("ads_fill",
// "ads_latency", ...) and may be replaced by the --ads command-line text
// ("fill=0.8,latency=0.5"). Account values (unit ids, test device ids) are not here: the SDK's
// caller gives them to the network per request, as with the device SDK.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::standin::admob {

struct AdNetworkSettings {
    /// Chance, 0..1, that a load fills (drawn from the network's seeded random source).
    double fillRate = 1.0;
    /// Seconds of scheduler (unscaled) time a load, a start or a banner refresh takes.
    double latencySeconds = 0.5;
    /// What an unfilled load fails with: the network's error code and message.
    int errorCode = 3;
    std::string errorMessage = "No fill.";
    /// Seconds after which an interstitial or app-open advertisement may be closed.
    double closeDelaySeconds = 2.0;
    /// Seconds a rewarded advertisement must be watched to earn its reward.
    double rewardSeconds = 5.0;
    /// Seconds after the close at which the reward of a watched advertisement is reported; 0
    /// reports it the moment the watch ends.
    double rewardLagSeconds = 0.0;
    /// Seconds after an advertisement may be closed (or its reward is earned) at which a simulated
    /// viewer closes it; negative: never (someone has to tap the close button).
    double autoCloseSeconds = -1.0;
    /// Seconds between banner refreshes; 0 never refreshes.
    double bannerRefreshSeconds = 60.0;
    /// Pixels per density-independent unit that the network reports for this device.
    double deviceScale = 2.625;
    /// Seed of the fill draws.
    uint64_t seed = 1;
    /// This device's advertising id as the network sees it; ads served to a test device say so.
    std::string deviceId = "REEFSHOT-DESKTOP";

    /// The outcome of Parse (defined below).
    struct ParseResult;

    /// Applies "key=value,key=value" to a copy of `base`. Keys: fill, latency, error (nofill,
    /// network, internal, invalid), close, reward, rewardlag, autoclose, refresh, scale, seed,
    /// device. Blank text changes nothing. A malformed part refuses the whole text: `ok` false,
    /// `error` a message naming the part, `settings` equal to `base`.
    static ParseResult Parse(std::string_view text, const AdNetworkSettings& base);
    /// Parse over the built-in defaults.
    static ParseResult Parse(std::string_view text);

    /// The built-in defaults overlaid with settings.json's "ads_<key>" values (a number or a text
    /// in the same form as on the command line). A bad value is logged as a warning naming the
    /// setting and keeps its default.
    static AdNetworkSettings FromSettings();

    /// Applies one key and its value text; an empty result means accepted, otherwise the reason.
    std::string Apply(std::string_view key, std::string_view value);
};

/// `settings` holds the result (the base unchanged when `ok` is false) and `error` names the
/// part that was refused.
struct AdNetworkSettings::ParseResult {
    bool ok = true;
    std::string error;
    AdNetworkSettings settings;
};

}  // namespace engine::standin::admob
