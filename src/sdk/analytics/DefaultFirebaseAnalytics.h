#pragma once
// The game's analytics events over one analytics manager (the Firebase one: the attribution
// service does not get these). Lives for the whole run; the tallies start at zero and are
// cleared only by TrackFishAndGun, so they carry over from one game scene to the next. It keeps
// no timer of its own: the once-a-minute flush belongs to the game scene's controller.

#include "sdk/InterfaceList.h"
#include "sdk/analytics/IAnalyticsManager.h"
#include "sdk/analytics/IFirebaseAnalytics.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Ambrix {

class DefaultFirebaseAnalytics : public IFirebaseAnalytics {
public:
    using Interfaces = InterfaceList<IFirebaseAnalytics>;

    /// Cannons: indices 0 to 8 (cannon level − 1).
    static constexpr std::size_t GunCount = 9;
    /// Fish kinds: 0 to 13.
    static constexpr std::size_t FishKindCount = 14;
    /// One tally: [0] the last reported value, [1] the count since the last flush.
    using Tally = std::array<std::int32_t, 2>;
    /// Answers the game scene's current level, for the five-argument soft-currency event. The
    /// SDK does not know the game's scene controller, so the start-up sequence hands this in;
    /// whatever it throws reaches the caller of the event.
    using CurrentLevelSource = std::function<std::int32_t()>;

    /// Reports through `firebase` (not null). Without `currentLevel` the five-argument
    /// soft-currency event sends level 0.
    explicit DefaultFirebaseAnalytics(std::shared_ptr<IAnalyticsManager> firebase,
                                      CurrentLevelSource currentLevel = {});

    /// Replaces the current-level source (an empty one means level 0).
    void SetCurrentLevelSource(CurrentLevelSource currentLevel) { m_currentLevel = std::move(currentLevel); }

    /// The per-cannon tallies, indexed 0 to 8.
    const std::array<Tally, GunCount>& GunValue() const { return m_gunValue; }
    /// The per-fish-kind tallies, indexed 0 to 13.
    const std::array<Tally, FishKindCount>& FishValue() const { return m_fishValue; }

    using IFirebaseAnalytics::LogEvent;

    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, ParameterMap& parameters) override;
    void LogEvent(const IAnalyticsEvent& analyticsEvent) override;

    void UpdateGunValue(std::int32_t index, std::int32_t value) override;
    void UpdateGunCount(std::int32_t index, std::int32_t count) override;
    void UpdateFishValue(std::int32_t index, std::int32_t value) override;
    void UpdateFishCount(std::int32_t index, std::int32_t count) override;

    void TrackConversion(const std::string& conversion) override;
    void TrackConversion(const std::string& conversion, const std::string& eventname) override;
    void TrackFishAndGun(const std::string& level) override;

    void TrackEventIAP(const std::string& scene_name, const std::string& result, const std::string& sink_type,
                       const std::string& source_type, const std::string& iap_name, std::int32_t value) override;
    void TrackEventSoftCurrency(const std::string& scene_name, const std::string& result,
                                const std::string& sink_type, const std::string& source_type,
                                std::int32_t value) override;
    void TrackEventSoftCurrency(const std::string& scene_name, const std::string& result,
                                const std::string& sink_type, const std::string& source_type, std::int32_t value,
                                const std::string& reason, const std::string& level) override;
    void TrackEventSoftCurrency(const std::string& scene_name, const std::string& result,
                                const std::string& sink_type, const std::string& source_type, std::int32_t value,
                                std::int32_t count, const std::string& level) override;
    void TrackEventItem(const std::string& scene_name, const std::string& result, const std::string& sink_type,
                        const std::string& source_type, const std::string& item_name, std::int32_t value,
                        const std::string& level) override;
    void TrackEventItem(const std::string& scene_name, const std::string& result, const std::string& sink_type,
                        const std::string& source_type, const std::string& item_name, std::int32_t value,
                        const std::string& reason, const std::string& level) override;
    void TrackEventItem(const std::string& scene_name, const std::string& result, const std::string& sink_type,
                        const std::string& source_type, const std::string& item_name, std::int32_t value,
                        const std::string& reason, std::int32_t level) override;
    void TrackEventUpgrade(const std::string& scene_name, const std::string& result, const std::string& sink_type,
                           const std::string& source_type, const std::string& item_name, std::int32_t value,
                           const std::string& level) override;
    void TrackEventPlay(const std::string& scene_name, const std::string& result, const std::string& level) override;
    void TrackEventWatch(const std::string& scene_name, const std::string& result, const std::string& level) override;
    void TrackShowInterstitial(const std::string& scene_name, const std::string& result,
                               const std::string& level) override;
    void TrackWatchAd(const std::string& scene_name, const std::string& ad_format,
                      const std::string& ad_result) override;
    void TrackEventReward(const std::string& scene_name, const std::string& result, const std::string& reward_name,
                          std::int32_t amount) override;
    void TrackEventClick(const std::string& scene_name, const std::string& button_name) override;
    void TrackEventOpen(const std::string& scene_name) override;
    void TrackEvent(const std::string& scene_name, const std::string& result, const std::string& action) override;

private:
    /// The tally of `index`, or null (after an assertion) for an index outside the table.
    template <std::size_t N>
    static Tally* TallyAt(std::array<Tally, N>& table, std::int32_t index, const char* what);

    std::shared_ptr<IAnalyticsManager> _firebase;
    CurrentLevelSource m_currentLevel;
    std::array<Tally, GunCount> m_gunValue{};
    std::array<Tally, FishKindCount> m_fishValue{};
};

}  // namespace Ambrix
