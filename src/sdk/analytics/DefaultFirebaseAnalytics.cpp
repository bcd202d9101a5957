/*
 * Turns game actions into named events with fixed parameter lists and sends them through one
 * analytics manager. Most methods build their list and forward it at once. Cannon and fish figures
 * instead gather in two tables, filled by the Update methods through TallyAt, until
 * TrackFishAndGun sends the slots with a positive count as soft-currency events and clears them.
 * Overloads of one method share an event name but send different keys, so the argument types at
 * the call decide what is reported.
 */
#include "sdk/analytics/DefaultFirebaseAnalytics.h"

#include "sdk/analytics/AnalyticsConfig.h"

#include "engine/app/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <limits>
#include <utility>

namespace Ambrix {

namespace {

// Shared by the three TrackEventSoftCurrency overloads, so their reports land under one event
// name; kBoosterEvent does the same for the three TrackEventItem overloads.
constexpr const char* kSoftCurrencyEvent = "track_soft_currency";
constexpr const char* kBoosterEvent = "track_booster";

// A count that would pass the 32-bit range stays at its end instead of wrapping.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    // The sum is taken in 64 bits because signed 32-bit overflow is undefined. 2147483647 + 1
    // becomes 2147483648 here and is clamped back to 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// The manager is checked by assertion only, and the other methods use it without a further test.
// An empty currentLevel is allowed and is handled where the level is read.
DefaultFirebaseAnalytics::DefaultFirebaseAnalytics(std::shared_ptr<IAnalyticsManager> firebase,
                                                   CurrentLevelSource currentLevel)
    : _firebase(std::move(firebase)), m_currentLevel(std::move(currentLevel)) {
    assert(_firebase && "DefaultFirebaseAnalytics needs an analytics manager");
}

// N is deduced from the table, so one body checks 0 to 8 for cannons and 0 to 13 for fish. The
// pointer leads into the member array itself, so writes through it change the stored tally;
// callers must test it for null first. The `what` text only names the table in the error line.
template <std::size_t N>
DefaultFirebaseAnalytics::Tally* DefaultFirebaseAnalytics::TallyAt(std::array<Tally, N>& table, std::int32_t index,
                                                                   const char* what) {
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // number.
    const bool inRange = index >= 0 && static_cast<std::size_t>(index) < N;
    assert(inRange && "tally index outside its table (callers pass cannon level - 1 or a fish kind)");
    if (!inRange) {
        // Only reached with assertions off: drop the report rather than write past the table.
        engine::Log::Error("[Ambrix] {} index {} is outside 0 to {}; report dropped", what, index, N - 1);
        return nullptr;
    }
    return &table[static_cast<std::size_t>(index)];
}

void DefaultFirebaseAnalytics::LogEvent(const std::string& name) { _firebase->LogEvent(name); }

// The caller's own map is handed on by reference, not a copy, so any change the manager makes to
// it is visible to the caller.
void DefaultFirebaseAnalytics::LogEvent(const std::string& name, ParameterMap& parameters) {
    _firebase->LogEvent(name, parameters);
}

void DefaultFirebaseAnalytics::LogEvent(const IAnalyticsEvent& analyticsEvent) { _firebase->LogEvent(analyticsEvent); }

// Overwrites the value and leaves the count alone. Value 5 with count 3, then value 10 with count
// 1, leaves {10, 4}: the flush reports all four under value 10.
void DefaultFirebaseAnalytics::UpdateGunValue(std::int32_t index, std::int32_t value) {
    if (Tally* tally = TallyAt(m_gunValue, index, "cannon")) (*tally)[0] = value;
}

// Adds to the count, unlike UpdateGunValue, which replaces. The value in slot 0 is not touched, so
// it has to be set separately before the next flush.
void DefaultFirebaseAnalytics::UpdateGunCount(std::int32_t index, std::int32_t count) {
    if (Tally* tally = TallyAt(m_gunValue, index, "cannon")) (*tally)[1] = SaturatingAdd((*tally)[1], count);
}

// Same scheme as the cannon tallies, in the fish table: the latest value wins.
void DefaultFirebaseAnalytics::UpdateFishValue(std::int32_t index, std::int32_t value) {
    if (Tally* tally = TallyAt(m_fishValue, index, "fish kind")) (*tally)[0] = value;
}

// Kills add up here until TrackFishAndGun clears the slot, stopping at the 32-bit limit.
void DefaultFirebaseAnalytics::UpdateFishCount(std::int32_t index, std::int32_t count) {
    if (Tally* tally = TallyAt(m_fishValue, index, "fish kind")) (*tally)[1] = SaturatingAdd((*tally)[1], count);
}

// Still sends the "conversion" key, with an empty value, so both forms of this method produce
// events of the same shape.
void DefaultFirebaseAnalytics::TrackConversion(const std::string& conversion) {
    _firebase->LogEvent(conversion, {{"conversion", std::string()}});
}

// The first argument becomes the event's name and the second the value of its "conversion"
// parameter. Both are strings, so swapping them compiles.
void DefaultFirebaseAnalytics::TrackConversion(const std::string& conversion, const std::string& eventname) {
    _firebase->LogEvent(conversion, {{"conversion", eventname}});
}

// Sends one soft-currency event for each slot with a positive count, cannons first and then fish,
// all with the same level. A cannon slot 2 holding {50, 3} goes out as "shoot_2" with value 50 and
// count 3, and is then {0, 0}. The number in the name is the table index, so "shoot_2" is cannon
// level 3.
void DefaultFirebaseAnalytics::TrackFishAndGun(const std::string& level) {
    int sent = 0;
    for (std::size_t i = 0; i < m_gunValue.size(); ++i) {
        Tally& tally = m_gunValue[i];
        // A skipped slot is left as it is, so a value set without any count waits for a later
        // flush.
        if (tally[1] <= 0) continue;
        // The integer sixth argument selects the overload that reports "count"; a string there
        // would select the one that reports "reason". Cannons fill sink_type, while the fish loop
        // fills source_type.
        TrackEventSoftCurrency(AnalyticsConfig::SCENE_GAME, fmt::format("shoot_{}", i), AnalyticsConfig::SINK_COIN, "",
                               tally[0], tally[1], level);
        // Cleared only after the send, so an exception from the manager leaves this slot's tally
        // in place, while slots sent earlier stay cleared. The value is cleared too: counts added
        // afterwards go out with value 0 unless the value is set again.
        tally = Tally{0, 0};
        ++sent;
    }
    for (std::size_t k = 0; k < m_fishValue.size(); ++k) {
        Tally& tally = m_fishValue[k];
        if (tally[1] <= 0) continue;
        // Fish kinds keep their zero-based index in the name, from "killfish_0" to "killfish_13".
        TrackEventSoftCurrency(AnalyticsConfig::SCENE_GAME, fmt::format("killfish_{}", k), "",
                               AnalyticsConfig::SOURCE_COIN, tally[0], tally[1], level);
        tally = Tally{0, 0};
        ++sent;
    }
    // Written even when nothing was sent; the highest possible number is 23, from 9 cannons and 14
    // fish kinds.
    engine::Log::Info("Log_TrackFishAndGun {}", sent);
}

// The event is named "conversion", the same word TrackConversion uses as a parameter key. In the
// signature `result` comes before `sink_type`, the reverse of the order sent.
void DefaultFirebaseAnalytics::TrackEventIAP(const std::string& scene_name, const std::string& result,
                                             const std::string& sink_type, const std::string& source_type,
                                             const std::string& iap_name, std::int32_t value) {
    // "sink_type" before "result": the order this event has always had.
    _firebase->LogEvent("conversion", {{"category", scene_name},
                                       {"sink_type", sink_type},
                                       {"result", result},
                                       {"source_type", source_type},
                                       {"iap_name", iap_name},
                                       {"value", value}});
}

// The one overload that finds the level itself. It sends it as an integer, where the other two
// send the caller's string.
void DefaultFirebaseAnalytics::TrackEventSoftCurrency(const std::string& scene_name, const std::string& result,
                                                      const std::string& sink_type, const std::string& source_type,
                                                      std::int32_t value) {
    // Asked before the event is built, so if the source throws, nothing is sent. With no source
    // set the level is 0.
    const std::int32_t level = m_currentLevel ? m_currentLevel() : 0;
    _firebase->LogEvent(kSoftCurrencyEvent, {{"category", scene_name},
                                             {"result", result},
                                             {"level", level},
                                             {"sink_type", sink_type},
                                             {"source_type", source_type},
                                             {"value", value}});
}

// Adds "reason" to the common keys. `reason` comes before `level` in the arguments, both as
// strings, so the compiler will not catch a swap.
void DefaultFirebaseAnalytics::TrackEventSoftCurrency(const std::string& scene_name, const std::string& result,
                                                      const std::string& sink_type, const std::string& source_type,
                                                      std::int32_t value, const std::string& reason,
                                                      const std::string& level) {
    _firebase->LogEvent(kSoftCurrencyEvent, {{"category", scene_name},
                                             {"result", result},
                                             {"level", level},
                                             {"sink_type", sink_type},
                                             {"source_type", source_type},
                                             {"value", value},
                                             {"reason", reason}});
}

// Differs from the overload above only in the type of the sixth argument: an integer is sent as
// "count". TrackFishAndGun reports through this one, where `value` is the last value set and not a
// total over `count`.
void DefaultFirebaseAnalytics::TrackEventSoftCurrency(const std::string& scene_name, const std::string& result,
                                                      const std::string& sink_type, const std::string& source_type,
                                                      std::int32_t value, std::int32_t count,
                                                      const std::string& level) {
    _firebase->LogEvent(kSoftCurrencyEvent, {{"category", scene_name},
                                             {"result", result},
                                             {"level", level},
                                             {"sink_type", sink_type},
                                             {"source_type", source_type},
                                             {"value", value},
                                             {"count", count}});
}

// The seventh argument is the level here, but in the eight-argument forms that place holds the
// reason. A call that gains an argument must therefore move its level to the end.
void DefaultFirebaseAnalytics::TrackEventItem(const std::string& scene_name, const std::string& result,
                                              const std::string& sink_type, const std::string& source_type,
                                              const std::string& item_name, std::int32_t value,
                                              const std::string& level) {
    _firebase->LogEvent(kBoosterEvent, {{"category", scene_name},
                                        {"result", result},
                                        {"sink_type", sink_type},
                                        {"source_type", source_type},
                                        {"item_name", item_name},
                                        {"value", value},
                                        {"level", level}});
}

// Chosen when the last argument is a string, and sends both level and reason.
void DefaultFirebaseAnalytics::TrackEventItem(const std::string& scene_name, const std::string& result,
                                              const std::string& sink_type, const std::string& source_type,
                                              const std::string& item_name, std::int32_t value,
                                              const std::string& reason, const std::string& level) {
    _firebase->LogEvent(kBoosterEvent, {{"category", scene_name},
                                        {"result", result},
                                        {"sink_type", sink_type},
                                        {"source_type", source_type},
                                        {"item_name", item_name},
                                        {"value", value},
                                        {"level", level},
                                        {"reason", reason}});
}

// Chosen when the last argument is an integer. Passing 5 sends no level at all, while passing "5"
// picks the overload above and reports it.
void DefaultFirebaseAnalytics::TrackEventItem(const std::string& scene_name, const std::string& result,
                                              const std::string& sink_type, const std::string& source_type,
                                              const std::string& item_name, std::int32_t value,
                                              const std::string& reason, std::int32_t /*level*/) {
    // The integer level of this form has never been reported; dashboards expect no "level" here.
    _firebase->LogEvent(kBoosterEvent, {{"category", scene_name},
                                        {"result", result},
                                        {"sink_type", sink_type},
                                        {"source_type", source_type},
                                        {"item_name", item_name},
                                        {"value", value},
                                        {"reason", reason}});
}

// Carries the same seven keys as the seven-argument TrackEventItem, but under its own event name,
// so upgrades are not counted among the booster events.
void DefaultFirebaseAnalytics::TrackEventUpgrade(const std::string& scene_name, const std::string& result,
                                                 const std::string& sink_type, const std::string& source_type,
                                                 const std::string& item_name, std::int32_t value,
                                                 const std::string& level) {
    _firebase->LogEvent("track_upgrade", {{"category", scene_name},
                                          {"result", result},
                                          {"sink_type", sink_type},
                                          {"source_type", source_type},
                                          {"item_name", item_name},
                                          {"value", value},
                                          {"level", level}});
}

// The level is the caller's text; the current-level source is not consulted here.
void DefaultFirebaseAnalytics::TrackEventPlay(const std::string& scene_name, const std::string& result,
                                              const std::string& level) {
    _firebase->LogEvent("track_play", {{"category", scene_name}, {"result", result}, {"level", level}});
}

// The "action" value repeats the event's name. TrackShowInterstitial sends the same action, so
// only the event name tells the two apart.
void DefaultFirebaseAnalytics::TrackEventWatch(const std::string& scene_name, const std::string& result,
                                               const std::string& level) {
    _firebase->LogEvent("track_watch",
                        {{"category", scene_name}, {"result", result}, {"level", level}, {"action", "track_watch"}});
}

void DefaultFirebaseAnalytics::TrackShowInterstitial(const std::string& scene_name, const std::string& result,
                                                     const std::string& level) {
    // The action really is "track_watch": both watch events share one action in the reports.
    _firebase->LogEvent("track_show_interstitial",
                        {{"category", scene_name}, {"result", result}, {"level", level}, {"action", "track_watch"}});
}

// The outcome goes under "ad_result", not the "result" key used by most other events, and no level
// is sent.
void DefaultFirebaseAnalytics::TrackWatchAd(const std::string& scene_name, const std::string& ad_format,
                                            const std::string& ad_result) {
    _firebase->LogEvent("track_ad", {{"category", scene_name}, {"ad_format", ad_format}, {"ad_result", ad_result}});
}

// The amount is passed on as given, with no check on its sign or range.
void DefaultFirebaseAnalytics::TrackEventReward(const std::string& scene_name, const std::string& result,
                                                const std::string& reward_name, std::int32_t amount) {
    _firebase->LogEvent("track_reward",
                        {{"category", scene_name}, {"result", result}, {"reward_name", reward_name}, {"amount", amount}});
}

// The button is identified by its name together with the scene in "category", so one button name
// can serve several scenes.
void DefaultFirebaseAnalytics::TrackEventClick(const std::string& scene_name, const std::string& button_name) {
    _firebase->LogEvent("track_click", {{"category", scene_name}, {"button_name", button_name}});
}

void DefaultFirebaseAnalytics::TrackEventOpen(const std::string& scene_name) {
    _firebase->LogEvent("track_open", {{"category", scene_name}});
}

// Despite the general method name, the event sent is always "track_app_rate"; `action` only fills
// a parameter and does not choose the event.
void DefaultFirebaseAnalytics::TrackEvent(const std::string& scene_name, const std::string& result,
                                          const std::string& action) {
    _firebase->LogEvent("track_app_rate", {{"category", scene_name}, {"result", result}, {"action", action}});
}

}  // namespace Ambrix
