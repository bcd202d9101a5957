#pragma once
// The game's own analytics vocabulary: each operation turns one game fact into one event with a
// fixed name and fixed parameters, except the four tally updates, which only count (cannon
// shots, caught fish) until TrackFishAndGun turns the tallies into events. Game code resolves it
// from the shared service locator under "IFirebaseAnalytics". Main thread only.
//
// Text arguments that a caller has no value for are passed as "" (they are sent as "").

#include "sdk/ServiceAttribute.h"
#include "sdk/analytics/IAnalyticsEvent.h"
#include "sdk/analytics/ParameterMap.h"

#include <cstdint>
#include <string>

namespace Ambrix {

class IFirebaseAnalytics {
public:
    virtual ~IFirebaseAnalytics() = default;

    /// Event `name` without parameters of its own, handed straight to the analytics manager.
    virtual void LogEvent(const std::string& name) = 0;
    /// Event `name` with `parameters`; the manager merges its sticky parameters into the map in place.
    virtual void LogEvent(const std::string& name, ParameterMap& parameters) = 0;
    /// An event object: its name and its marked members.
    virtual void LogEvent(const IAnalyticsEvent& analyticsEvent) = 0;

    /// Cannon `index` (0 to 8) last fired at cost `value`; overwrites, does not add.
    virtual void UpdateGunValue(std::int32_t index, std::int32_t value) = 0;
    /// Adds `count` shots to cannon `index` (0 to 8) since the last flush.
    virtual void UpdateGunCount(std::int32_t index, std::int32_t count) = 0;
    /// Fish kind `index` (0 to 13) last paid `value` gold; overwrites, does not add.
    virtual void UpdateFishValue(std::int32_t index, std::int32_t value) = 0;
    /// Adds `count` catches of fish kind `index` (0 to 13) since the last flush.
    virtual void UpdateFishCount(std::int32_t index, std::int32_t count) = 0;

    /// Event named `conversion` with "conversion" = "".
    virtual void TrackConversion(const std::string& conversion) = 0;
    /// Event named `conversion` with "conversion" = `eventname`.
    virtual void TrackConversion(const std::string& conversion, const std::string& eventname) = 0;
    /// Sends one "track_soft_currency" per cannon and per fish kind counted since the last call
    /// ("shoot_<i>", "killfish_<k>"), clears those tallies and logs how many events went out.
    /// The game scene's controller calls it once a minute with the player's level as text.
    virtual void TrackFishAndGun(const std::string& level) = 0;

    /// "conversion": category, sink_type, result, source_type, iap_name, value (int).
    virtual void TrackEventIAP(const std::string& scene_name, const std::string& result, const std::string& sink_type,
                               const std::string& source_type, const std::string& iap_name, std::int32_t value) = 0;
    /// "track_soft_currency": category, result, level (int: the game scene's current level),
    /// sink_type, source_type, value (int).
    virtual void TrackEventSoftCurrency(const std::string& scene_name, const std::string& result,
                                        const std::string& sink_type, const std::string& source_type,
                                        std::int32_t value) = 0;
    /// "track_soft_currency": category, result, level (text), sink_type, source_type, value (int), reason.
    virtual void TrackEventSoftCurrency(const std::string& scene_name, const std::string& result,
                                        const std::string& sink_type, const std::string& source_type,
                                        std::int32_t value, const std::string& reason, const std::string& level) = 0;
    /// "track_soft_currency": category, result, level (text), sink_type, source_type, value (int), count (int).
    virtual void TrackEventSoftCurrency(const std::string& scene_name, const std::string& result,
                                        const std::string& sink_type, const std::string& source_type,
                                        std::int32_t value, std::int32_t count, const std::string& level) = 0;
    /// "track_booster": category, result, sink_type, source_type, item_name, value (int), level.
    virtual void TrackEventItem(const std::string& scene_name, const std::string& result, const std::string& sink_type,
                                const std::string& source_type, const std::string& item_name, std::int32_t value,
                                const std::string& level) = 0;
    /// "track_booster": category, result, sink_type, source_type, item_name, value (int), level, reason.
    virtual void TrackEventItem(const std::string& scene_name, const std::string& result, const std::string& sink_type,
                                const std::string& source_type, const std::string& item_name, std::int32_t value,
                                const std::string& reason, const std::string& level) = 0;
    /// "track_booster": category, result, sink_type, source_type, item_name, value (int), reason;
    /// the integer `level` is not sent.
    virtual void TrackEventItem(const std::string& scene_name, const std::string& result, const std::string& sink_type,
                                const std::string& source_type, const std::string& item_name, std::int32_t value,
                                const std::string& reason, std::int32_t level) = 0;
    /// "track_upgrade": category, result, sink_type, source_type, item_name, value (int), level.
    virtual void TrackEventUpgrade(const std::string& scene_name, const std::string& result,
                                   const std::string& sink_type, const std::string& source_type,
                                   const std::string& item_name, std::int32_t value, const std::string& level) = 0;
    /// "track_play": category, result, level.
    virtual void TrackEventPlay(const std::string& scene_name, const std::string& result, const std::string& level) = 0;
    /// "track_watch": category, result, level, action = "track_watch".
    virtual void TrackEventWatch(const std::string& scene_name, const std::string& result,
                                 const std::string& level) = 0;
    /// "track_show_interstitial": category, result, level, action = "track_watch".
    virtual void TrackShowInterstitial(const std::string& scene_name, const std::string& result,
                                       const std::string& level) = 0;
    /// "track_ad": category, ad_format, ad_result.
    virtual void TrackWatchAd(const std::string& scene_name, const std::string& ad_format,
                              const std::string& ad_result) = 0;
    /// "track_reward": category, result, reward_name, amount (int).
    virtual void TrackEventReward(const std::string& scene_name, const std::string& result,
                                  const std::string& reward_name, std::int32_t amount) = 0;
    /// "track_click": category, button_name.
    virtual void TrackEventClick(const std::string& scene_name, const std::string& button_name) = 0;
    /// "track_open": category.
    virtual void TrackEventOpen(const std::string& scene_name) = 0;
    /// "track_app_rate": category, result, action.
    virtual void TrackEvent(const std::string& scene_name, const std::string& result, const std::string& action) = 0;

    /// LogEvent with a map built at the call: `LogEvent("level_up", {{"level", 3}})`.
    void LogEvent(const std::string& name, ParameterMap&& parameters) { LogEvent(name, parameters); }
};

}  // namespace Ambrix

AMBRIX_SERVICE(Ambrix::IFirebaseAnalytics, "IFirebaseAnalytics");
