/*
 * Turns analytics calls into plain strings that tests can compare. Provide puts a recorder into
 * the shared locator and returns it, so the code under test and the test hold the same object. The
 * reports that are kept append to one list in call order, and Has, Count and
 * InterstitialPlacements search that list. Some reports are deliberately left empty and never
 * appear in it. Separately, StandIn supplies an address for a type without building an object of
 * it.
 */
#pragma once
// What the game scene controller's tests share: the analytics events as a list of readable
// lines, and stand-in objects for collaborators whose types a test only needs to register.

#include "sdk/InterfaceList.h"
#include "sdk/ServiceLocator.h"
#include "sdk/analytics/IFirebaseAnalytics.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace reef::test {

/// Keeps every report as "Operation(arg, arg, ...)".
class RecordingAnalytics : public Ambrix::IFirebaseAnalytics {
public:
    using Interfaces = Ambrix::InterfaceList<Ambrix::IFirebaseAnalytics>;

    /// A new recorder, provided to the shared locator (replacing what was there).
    static std::shared_ptr<RecordingAnalytics> Provide() {
        auto analytics = std::make_shared<RecordingAnalytics>();
        // Must run before the code under test looks the service up. The returned pointer shares
        // ownership, so the lines stay readable even if the locator later gets another service.
        Ambrix::ServiceLocator::Instance().Provide(analytics);
        return analytics;
    }

    // Public so that a test can clear it between cases; otherwise the lines pile up for the
    // recorder's whole life.
    std::vector<std::string> lines;

    /// The placements of the interstitials asked for, in order.
    std::vector<std::string> InterstitialPlacements() const {
        // Cuts the placement out of the lines that start with head and end with tail. For
        // "TrackWatchAd(scene_game, interstitial, ad_start)" the head is 13 characters and the
        // tail 25 of 48, leaving the 10 of "scene_game". The size test is strict, so an empty
        // placement is left out, and it also keeps the subtractions after it from going below
        // zero.
        std::vector<std::string> out;
        const std::string head = "TrackWatchAd(", tail = ", interstitial, ad_start)";
        for (const std::string& l : lines)
            if (l.rfind(head, 0) == 0 && l.size() > head.size() + tail.size() &&
                l.compare(l.size() - tail.size(), tail.size(), tail) == 0)
                out.push_back(l.substr(head.size(), l.size() - head.size() - tail.size()));
        return out;
    }

    // The whole line has to match, including the space after each comma and the gap left by an
    // empty argument.
    bool Has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    void LogEvent(const std::string& name) override { lines.push_back("LogEvent(" + name + ")"); }
    // The parameters are reduced to dots, so a test can see that the event was sent but not what
    // it carried.
    void LogEvent(const std::string& name, Ambrix::ParameterMap&) override { lines.push_back("LogEvent(" + name + ", ...)"); }
    void LogEvent(const Ambrix::IAnalyticsEvent&) override { lines.push_back("LogEvent(event)"); }
    // The tally updates leave no line. With this recorder a test can see that a flush was
    // requested, through TrackFishAndGun, but not the amounts behind it.
    void UpdateGunValue(std::int32_t, std::int32_t) override {}
    void UpdateGunCount(std::int32_t, std::int32_t) override {}
    void UpdateFishValue(std::int32_t, std::int32_t) override {}
    void UpdateFishCount(std::int32_t, std::int32_t) override {}
    void TrackConversion(const std::string& c) override { lines.push_back(fmt::format("TrackConversion({})", c)); }
    void TrackConversion(const std::string& c, const std::string& e) override {
        lines.push_back(fmt::format("TrackConversion({}, {})", c, e));
    }
    void TrackFishAndGun(const std::string& level) override { lines.push_back(fmt::format("TrackFishAndGun({})", level)); }
    void TrackEventIAP(const std::string& s, const std::string& r, const std::string& sink, const std::string& source,
                       const std::string& iap, std::int32_t v) override {
        lines.push_back(fmt::format("TrackEventIAP({}, {}, {}, {}, {}, {})", s, r, sink, source, iap, v));
    }
    // The three soft currency overloads write under one name. This one gives five arguments; the
    // other two give seven and differ in the sixth, a reason text or a count.
    void TrackEventSoftCurrency(const std::string& s, const std::string& r, const std::string& sink,
                                const std::string& source, std::int32_t v) override {
        lines.push_back(fmt::format("TrackEventSoftCurrency({}, {}, {}, {}, {})", s, r, sink, source, v));
    }
    void TrackEventSoftCurrency(const std::string& s, const std::string& r, const std::string& sink,
                                const std::string& source, std::int32_t v, const std::string& reason,
                                const std::string& level) override {
        lines.push_back(fmt::format("TrackEventSoftCurrency({}, {}, {}, {}, {}, {}, {})", s, r, sink, source, v, reason, level));
    }
    void TrackEventSoftCurrency(const std::string& s, const std::string& r, const std::string& sink,
                                const std::string& source, std::int32_t v, std::int32_t count,
                                const std::string& level) override {
        lines.push_back(fmt::format("TrackEventSoftCurrency({}, {}, {}, {}, {}, {}, {})", s, r, sink, source, v, count, level));
    }
    // Item reports are accepted and dropped in every overload, so a search for one finds nothing.
    void TrackEventItem(const std::string&, const std::string&, const std::string&, const std::string&,
                        const std::string&, std::int32_t, const std::string&) override {}
    void TrackEventItem(const std::string&, const std::string&, const std::string&, const std::string&,
                        const std::string&, std::int32_t, const std::string&, const std::string&) override {}
    void TrackEventItem(const std::string&, const std::string&, const std::string&, const std::string&,
                        const std::string&, std::int32_t, const std::string&, std::int32_t) override {}
    void TrackEventUpgrade(const std::string&, const std::string&, const std::string&, const std::string&,
                           const std::string&, std::int32_t, const std::string&) override {}
    void TrackEventPlay(const std::string& s, const std::string& r, const std::string& level) override {
        // The last argument is the level as text, so it appears exactly as the caller formatted
        // it.
        lines.push_back(fmt::format("TrackEventPlay({}, {}, {})", s, r, level));
    }
    void TrackEventWatch(const std::string&, const std::string&, const std::string&) override {}
    void TrackShowInterstitial(const std::string&, const std::string&, const std::string&) override {}
    void TrackWatchAd(const std::string& s, const std::string& format, const std::string& result) override {
        // InterstitialPlacements parses this exact layout of placement, format and result, so the
        // two have to be changed together.
        lines.push_back(fmt::format("TrackWatchAd({}, {}, {})", s, format, result));
    }
    void TrackEventReward(const std::string&, const std::string&, const std::string&, std::int32_t) override {}
    void TrackEventClick(const std::string& s, const std::string& b) override {
        lines.push_back(fmt::format("TrackEventClick({}, {})", s, b));
    }
    void TrackEventOpen(const std::string& s) override { lines.push_back(fmt::format("TrackEventOpen({})", s)); }
    void TrackEvent(const std::string&, const std::string&, const std::string&) override {}
};

/// Storage whose address stands for a collaborator the test registers but never dereferences
/// (the controller only hands it to the hooks the test fills in).
template <class T>
class StandIn {
public:
    // No T is ever constructed here, so the pointer may be passed on and compared but not
    // dereferenced. The size of T is not used, so a forward declaration is enough.
    T* get() { return reinterpret_cast<T*>(&m_storage); }

private:
    // Aligned for any type with ordinary alignment, so the cast address is a plausible one for T.
    // Each StandIn has storage of its own, and two live ones therefore have different addresses.
    alignas(std::max_align_t) unsigned char m_storage[16]{};
};

}  // namespace reef::test
