/*
 * Checks what the analytics service hands to its manager: the LogEvent form, the event name, and
 * the order, type and value of the parameters. The fixture puts a DefaultFirebaseAnalytics between
 * a recording manager and a lambda that supplies the scene level; the recorder turns each arriving
 * map into strings that the tests compare with literals. Fish and gun tallies take another path:
 * they build up inside the service over several calls, until TrackFishAndGun sends and clears the
 * counted ones. The last tests cover lookup through a ServiceLocator and the index limits of the
 * tally tables.
 */
#include "sdk/analytics/DefaultFirebaseAnalytics.h"

#include "sdk/ServiceException.h"
#include "sdk/ServiceLocator.h"
#include "sdk/analytics/AnalyticsConfig.h"

#include "engine/app/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Ambrix::AnalyticsConfig;
using Ambrix::DefaultFirebaseAnalytics;
using Ambrix::IFirebaseAnalytics;
using Ambrix::ParameterMap;
using Params = std::vector<std::string>;

// "key=type:value" per entry, in order, so a wrong name, order, type or value shows in the diff.
Params Describe(const ParameterMap& parameters) {
    Params out;
    // Walks the map in its own order, which the first catalogue case pins as insertion order (b
    // before a). Because the type is part of the text, a level sent as a number (level=int32:7)
    // differs from one sent as text (level=text:7).
    for (const auto& [key, value] : parameters) out.push_back(key + "=" + value.TypeName() + ":" + value.ToDisplayString());
    return out;
}

// What reached the manager: which LogEvent form, the name, and the parameters as they arrived.
struct Reported {
    std::string form;  // "plain", "map" or "object"
    std::string name;
    // Stays empty for the plain and object forms, whose calls carry no map.
    Params parameters;
};

// Records the three LogEvent forms; every other manager call is a fault for this piece.
class RecordingAnalyticsManager : public Ambrix::IAnalyticsManager {
public:
    using IAnalyticsManager::LogEvent;

    // The one call outside the LogEvent family that does not fail the test; it completes at once
    // and records nothing.
    engine::Task<void> Initialize(float) override { return engine::Task<void>::CompletedTask(); }
    void PushScreen(const std::string&) override { Unexpected("PushScreen"); }
    // The comma operator reports the failure first and then yields false, so the function still
    // has a value to return.
    bool PopScreen() override { return Unexpected("PopScreen"), false; }
    void PushParameter(const std::string&, Ambrix::AnyValue) override { Unexpected("PushParameter"); }
    bool PopParameter(const std::string&) override { return Unexpected("PopParameter"), false; }
    void LogEvent(const std::string& name) override { events.push_back({"plain", name, {}}); }
    void LogEvent(const std::string& name, ParameterMap& parameters) override {
        // The map has to be described before TryAdd changes it, so that the record shows what the
        // service sent, without sticky.
        events.push_back({"map", name, Describe(parameters)});
        parameters.TryAdd("sticky", 1);  // as a real manager merges its sticky parameters in place
    }
    void LogEvent(const Ambrix::IAnalyticsEvent& analyticsEvent) override {
        // Only the name is stored. The marked members are not read here, so the chest member of
        // ChestOpened never shows up in a record.
        events.push_back({"object", analyticsEvent.Name(), {}});
    }
    void PushGameLevel(std::int32_t, const std::string&) override { Unexpected("PushGameLevel"); }
    void PopGameLevel(bool) override { Unexpected("PopGameLevel"); }
    void LogAdRevenue(Ambrix::AdNetwork, const std::string&, double, const std::string&, Ambrix::AdFormat,
                      const std::string&) override {
        Unexpected("LogAdRevenue");
    }
    void LogEarnResource(const std::string&, std::int32_t, const std::string&, std::int32_t, std::int32_t,
                         const std::string&, const std::string&, const std::string&) override {
        Unexpected("LogEarnResource");
    }
    void LogSpendResource(const std::string&, std::int32_t, const std::string&, std::int32_t, std::int32_t,
                          const std::string&, const std::string&, const std::string&) override {
        Unexpected("LogSpendResource");
    }

    // Grows over a whole test unless cleared. The catalogue loop clears it before each case, while
    // the tally test relies on the total staying at 4 after a second send.
    std::vector<Reported> events;

private:
    // ADD_FAILURE is not fatal: the test is marked as failed but runs on, so several unexpected
    // calls can be reported in one run.
    static void Unexpected(const char* call) { ADD_FAILURE() << "game events never call " << call; }
};

class ChestOpened : public Ambrix::IAnalyticsEvent {
public:
    std::string Name() const override { return "chest_opened"; }
    std::vector<Ambrix::AnalyticsEventMember> MarkedMembers() const override { return {{"chest", {}, 2}}; }
};

// GoogleTest builds a new fixture for each test, so events and tallies do not carry over. Members
// are initialised in declaration order, so m_manager has to stay above m_analytics, which takes it
// as a constructor argument.
class GameAnalyticsTest : public ::testing::Test {
protected:
    std::shared_ptr<RecordingAnalyticsManager> m_manager = std::make_shared<RecordingAnalyticsManager>();
    std::int32_t m_sceneLevel = 7;
    // The lambda reads m_sceneLevel through this when it is called, so a test can change the level
    // between two sends.
    DefaultFirebaseAnalytics m_analytics{m_manager, [this] { return m_sceneLevel; }};
};

// One row of the catalogue: call makes a single tracking call, and event and parameters state what
// must then reach the manager. The operation text only labels failures.
struct CatalogueCase {
    const char* operation;
    // Takes the interface, so overloads are picked from what IFirebaseAnalytics declares and not
    // from the concrete class.
    std::function<void(IFirebaseAnalytics&)> call;
    std::string event;
    Params parameters;
};

// An empty argument is still sent, as in sink_type=text:, and is not left out. Key order belongs
// to the event: track_soft_currency has level in third place, while track_booster puts it right
// after value when it sends one.
TEST_F(GameAnalyticsTest, EveryOperationSendsItsEventNameAndParametersInOrder) {
    const std::vector<CatalogueCase> cases = {
        {"LogEvent(name, map)", [](IFirebaseAnalytics& a) { a.LogEvent("custom", {{"b", "x"}, {"a", 3}}); },
         "custom", {"b=text:x", "a=int32:3"}},
        {"TrackConversion(conversion)", [](IFirebaseAnalytics& a) { a.TrackConversion("conversion_scene_game"); },
         "conversion_scene_game", {"conversion=text:"}},
        {"TrackConversion(conversion, eventname)",
         [](IFirebaseAnalytics& a) { a.TrackConversion("conversion_scene_shop", "scene_shop"); },
         "conversion_scene_shop", {"conversion=text:scene_shop"}},
        {"TrackEventIAP",
         [](IFirebaseAnalytics& a) {
             // The call gives result before sink, but sink_type is sent ahead of result, so the
             // order of arguments is not the order in the map.
             a.TrackEventIAP(AnalyticsConfig::DIALOG_MISSION, AnalyticsConfig::REWARD_CLAIM, "",
                             AnalyticsConfig::SOURCE_SHELL, AnalyticsConfig::REWARD_SHELL, 25);
         },
         "conversion",
         {"category=text:dialog_mission", "sink_type=text:", "result=text:reward_claim",
          "source_type=text:source_shell", "iap_name=text:reward_shell", "value=int32:25"}},
        {"TrackEventSoftCurrency(5): level is the scene's, as an integer",
         [](IFirebaseAnalytics& a) {
             // The call carries no level, so the service asks the fixture's lambda and gets 7. The
             // two longer forms below take the level from the caller, as text.
             a.TrackEventSoftCurrency(AnalyticsConfig::DIALOG_SHOP, "UnlockGun_4", AnalyticsConfig::SINK_COIN, "",
                                      50000);
         },
         "track_soft_currency",
         {"category=text:dialog_shop", "result=text:UnlockGun_4", "level=int32:7", "sink_type=text:sink_coin",
          "source_type=text:", "value=int32:50000"}},
        {"TrackEventSoftCurrency(reason, level)",
         [](IFirebaseAnalytics& a) {
             // The reason stands before the level in the call, yet the level is sent third and the
             // reason last. An integer in the sixth place selects the count form instead: in the
             // next case 3, 14 and "5" become value 3, count 14 and level 5.
             a.TrackEventSoftCurrency(AnalyticsConfig::SCENE_GAME, AnalyticsConfig::REWARD_CLAIM, "",
                                      AnalyticsConfig::SOURCE_COIN, 1000, "FTUE_coin", "1");
         },
         "track_soft_currency",
         {"category=text:scene_game", "result=text:reward_claim", "level=text:1", "sink_type=text:",
          "source_type=text:source_coin", "value=int32:1000", "reason=text:FTUE_coin"}},
        {"TrackEventSoftCurrency(count, level)",
         [](IFirebaseAnalytics& a) { a.TrackEventSoftCurrency("scene_game", "shoot_2", "sink_coin", "", 3, 14, "5"); },
         "track_soft_currency",
         {"category=text:scene_game", "result=text:shoot_2", "level=text:5", "sink_type=text:sink_coin",
          "source_type=text:", "value=int32:3", "count=int32:14"}},
        {"TrackEventItem(level)",
         [](IFirebaseAnalytics& a) {
             a.TrackEventItem(AnalyticsConfig::SCENE_GAME, AnalyticsConfig::ITEM_USED, AnalyticsConfig::SINK_ITEM, "",
                              "fire_bomb", 1, "4");
         },
         "track_booster",
         {"category=text:scene_game", "result=text:item_used", "sink_type=text:sink_item", "source_type=text:",
          "item_name=text:fire_bomb", "value=int32:1", "level=text:4"}},
        {"TrackEventItem(level) with a reason in the level slot",
         [](IFirebaseAnalytics& a) {
             // The seventh argument goes out as level whatever it says, so booster_by_ads lands
             // there and no reason key is made.
             a.TrackEventItem(AnalyticsConfig::DIALOG_NOT_ENOUGH_ITEM, AnalyticsConfig::ITEM_REWARDED, "",
                              AnalyticsConfig::SOURCE_ITEM, "fishing_bait", 1, "booster_by_ads");
         },
         "track_booster",
         {"category=text:dialog_not_enough_item", "result=text:item_rewarded", "sink_type=text:",
          "source_type=text:source_item", "item_name=text:fishing_bait", "value=int32:1",
          "level=text:booster_by_ads"}},
        {"TrackEventItem(reason, text level)",
         [](IFirebaseAnalytics& a) {
             // With both given, level is sent ahead of reason, the reverse of their places in the
             // call.
             a.TrackEventItem("dialog_shop", "item_buy_done", "", "source_item", "electric_shock", 10,
                              "booster_by_shell", "8");
         },
         "track_booster",
         {"category=text:dialog_shop", "result=text:item_buy_done", "sink_type=text:", "source_type=text:source_item",
          "item_name=text:electric_shock", "value=int32:10", "level=text:8", "reason=text:booster_by_shell"}},
        {"TrackEventItem(reason, int level): the level is not sent",
         [](IFirebaseAnalytics& a) {
             // The type of the last argument selects the overload: the text "8" in the case above
             // is sent as level, while the integer 0 here matches the int form, which sends only
             // the reason.
             a.TrackEventItem(AnalyticsConfig::DIALOG_ONLINE_GIFT, AnalyticsConfig::ITEM_REWARDED, "",
                              AnalyticsConfig::SOURCE_ITEM, "fire_bomb", 3, "booster_by_online_gift", 0);
         },
         "track_booster",
         {"category=text:dialog_online_gift", "result=text:item_rewarded", "sink_type=text:",
          "source_type=text:source_item", "item_name=text:fire_bomb", "value=int32:3",
          "reason=text:booster_by_online_gift"}},
        {"TrackEventUpgrade",
         [](IFirebaseAnalytics& a) {
             // The fourth argument, gun, is sent under source_type, and the fifth under item_name.
             a.TrackEventUpgrade(AnalyticsConfig::DIALOG_SHOP, AnalyticsConfig::UPGRADE_BUY_DONE,
                                 AnalyticsConfig::SINK_COIN, "gun", "weapon - 2 - power", 800, "6");
         },
         "track_upgrade",
         {"category=text:dialog_shop", "result=text:upgrade_buy_done", "sink_type=text:sink_coin",
          "source_type=text:gun", "item_name=text:weapon - 2 - power", "value=int32:800", "level=text:6"}},
        {"TrackEventPlay",
         [](IFirebaseAnalytics& a) { a.TrackEventPlay(AnalyticsConfig::SCENE_GAME, AnalyticsConfig::PLAY_QUIT, "3"); },
         "track_play", {"category=text:scene_game", "result=text:quit", "level=text:3"}},
        {"TrackEventWatch",
         [](IFirebaseAnalytics& a) { a.TrackEventWatch(AnalyticsConfig::DIALOG_GIFT, AnalyticsConfig::AD_DONE, "2"); },
         "track_watch",
         {"category=text:dialog_gift", "result=text:ad_done", "level=text:2", "action=text:track_watch"}},
        {"TrackShowInterstitial: the action is track_watch too",
         [](IFirebaseAnalytics& a) {
             // The action is added by the service, not passed by the caller. The parameters have
             // the same keys as those of TrackEventWatch, so only the event name tells the two
             // apart.
             a.TrackShowInterstitial(AnalyticsConfig::SCENE_GAME, AnalyticsConfig::AD_NOT_LOADED, "2");
         },
         "track_show_interstitial",
         {"category=text:scene_game", "result=text:ad_not_loaded", "level=text:2", "action=text:track_watch"}},
        {"TrackWatchAd",
         [](IFirebaseAnalytics& a) {
             // A constant's text need not match its name: AD_FORMAT_INTERSTITIAL is sent as
             // interstitial, just as PLAY_QUIT above is sent as quit. The expected texts are
             // literals, so changing the value of a constant used here fails its case.
             a.TrackWatchAd("wave_change", AnalyticsConfig::AD_FORMAT_INTERSTITIAL, AnalyticsConfig::AD_NO_INTERNET);
         },
         "track_ad", {"category=text:wave_change", "ad_format=text:interstitial", "ad_result=text:ad_no_internet"}},
        {"TrackEventReward",
         [](IFirebaseAnalytics& a) {
             // The number goes out under amount, where the currency, booster and upgrade events
             // use value.
             a.TrackEventReward(AnalyticsConfig::DIALOG_SPIN, AnalyticsConfig::REWARD_CLAIM,
                                AnalyticsConfig::REWARD_COIN, 300);
         },
         "track_reward",
         {"category=text:dialog_spin", "result=text:reward_claim", "reward_name=text:reward_coin", "amount=int32:300"}},
        {"TrackEventClick",
         [](IFirebaseAnalytics& a) { a.TrackEventClick(AnalyticsConfig::DIALOG_VIPMEMBER, "VipButton"); },
         "track_click", {"category=text:dialog_vipmember", "button_name=text:VipButton"}},
        {"TrackEventOpen", [](IFirebaseAnalytics& a) { a.TrackEventOpen(AnalyticsConfig::DIALOG_DIARY); },
         "track_open", {"category=text:dialog_diary"}},
        {"TrackEvent",
         [](IFirebaseAnalytics& a) {
             // The event name track_app_rate is not among the arguments; TrackEvent supplies it.
             a.TrackEvent(AnalyticsConfig::DIALOG_RATE, AnalyticsConfig::BELOW_FIVE_STAR, AnalyticsConfig::DIALOG_RATE);
         },
         "track_app_rate", {"category=text:dialog_rate", "result=text:below_five_star", "action=text:dialog_rate"}},
    };
    for (const CatalogueCase& c : cases) {
        // All cases share the checks below, so a failing line alone would not say which case it
        // belongs to; the trace adds the operation to the message.
        SCOPED_TRACE(c.operation);
        // All cases report to the same manager. Without this, the size would be 2 in the second
        // case and the check for one event would fail.
        m_manager->events.clear();
        c.call(m_analytics);
        // Has to be fatal, since events[0] below would not exist if nothing was sent.
        ASSERT_EQ(m_manager->events.size(), 1u);
        // Even operations called without a map build one and send it through the map form.
        EXPECT_EQ(m_manager->events[0].form, "map");
        EXPECT_EQ(m_manager->events[0].name, c.event);
        EXPECT_EQ(m_manager->events[0].parameters, c.parameters);
    }
}

TEST_F(GameAnalyticsTest, LogEventFormsReachTheManagerAsTheyCame) {
    ChestOpened chest;
    // Kept in a variable so that the test can look, after the call, for the sticky entry that the
    // recorder adds to it.
    ParameterMap parameters{{"depth", 4}};
    m_analytics.LogEvent("menu_opened");
    m_analytics.LogEvent("dive", parameters);
    m_analytics.LogEvent(chest);

    ASSERT_EQ(m_manager->events.size(), 3u);
    EXPECT_EQ(m_manager->events[0].form, "plain") << "no map is made up for a plain event";
    EXPECT_EQ(m_manager->events[0].name, "menu_opened");
    EXPECT_EQ(m_manager->events[1].form, "map");
    EXPECT_EQ(m_manager->events[2].form, "object") << "the manager reads the event object's members itself";
    EXPECT_EQ(m_manager->events[2].name, "chest_opened");
    EXPECT_EQ(Describe(parameters), (Params{"depth=int32:4", "sticky=int32:1"}))
        << "the caller's own map goes to the manager, which merges into it";
}

TEST_F(GameAnalyticsTest, FiveArgumentSoftCurrencyAsksForTheLevelAtEachCall) {
    m_analytics.TrackEventSoftCurrency("dialog_coin_regen", "reward_claim", "", "source_coin", 40);
    m_sceneLevel = 12;
    m_analytics.TrackEventSoftCurrency("dialog_coin_regen", "reward_claim", "", "source_coin", 40);
    // An empty source is not called; level 0 is sent in its place and the call succeeds.
    m_analytics.SetCurrentLevelSource({});
    m_analytics.TrackEventSoftCurrency("dialog_coin_regen", "reward_claim", "", "source_coin", 40);
    // The exception passes through the service to the caller. The lookup comes before the send, so
    // the record stays at three events.
    m_analytics.SetCurrentLevelSource([]() -> std::int32_t { throw std::runtime_error("no game scene"); });
    EXPECT_THROW(m_analytics.TrackEventSoftCurrency("dialog_spin", "reward_claim", "", "source_coin", 40),
                 std::runtime_error);

    ASSERT_EQ(m_manager->events.size(), 3u) << "a failed level lookup sends nothing";
    // Index 2 is the level: this event's parameters start with category, result, level.
    EXPECT_EQ(m_manager->events[0].parameters[2], "level=int32:7");
    EXPECT_EQ(m_manager->events[1].parameters[2], "level=int32:12");
    EXPECT_EQ(m_manager->events[2].parameters[2], "level=int32:0") << "no source: level 0";
}

TEST_F(GameAnalyticsTest, TrackFishAndGunSendsEachCountedCannonThenEachCountedFishAndClears) {
    // Cannon level 4 (index 3): 12 shots at cost 5, then 2 at cost 7.
    const auto shoot = [this](int index, int cost) {
        // Counts add up (12 + 2 = 14) but values do not: the event for this cannon carries 7, the
        // cost of the latest shots, and not the total of 12 * 5 + 2 * 7 = 74.
        m_analytics.UpdateGunCount(index, 1);
        m_analytics.UpdateGunValue(index, cost);
    };
    for (int i = 0; i < 12; ++i) shoot(3, 5);
    for (int i = 0; i < 2; ++i) shoot(3, 7);
    // 8 is the highest cannon index that is accepted; the death test below uses 9 as the first one
    // outside.
    shoot(8, 9);
    // Fish 13 is updated before fish 0, yet killfish_0 is expected first: events follow the table
    // index, not the order of the updates. 13 is also the highest fish index.
    m_analytics.UpdateFishCount(13, 1);
    m_analytics.UpdateFishValue(13, 500);
    m_analytics.UpdateFishCount(0, 2);
    m_analytics.UpdateFishValue(0, 2);
    m_analytics.UpdateFishValue(5, 40);  // a value without a count is not a catch

    engine::LogCapture log;
    m_analytics.TrackFishAndGun("6");

    // Cannons 3 and 8 and fish 0 and 13 have counts, which makes four events.
    ASSERT_EQ(m_manager->events.size(), 4u);
    // Shots go out with sink_coin and an empty source, catches with source_coin and an empty sink.
    // The suffix is the table index, so cannon level 4 reads shoot_3. The "6" passed in becomes
    // the level of each event, as text, in place of the scene's 7.
    const Params expected[] = {
        {"category=text:scene_game", "result=text:shoot_3", "level=text:6", "sink_type=text:sink_coin",
         "source_type=text:", "value=int32:7", "count=int32:14"},
        {"category=text:scene_game", "result=text:shoot_8", "level=text:6", "sink_type=text:sink_coin",
         "source_type=text:", "value=int32:9", "count=int32:1"},
        {"category=text:scene_game", "result=text:killfish_0", "level=text:6", "sink_type=text:",
         "source_type=text:source_coin", "value=int32:2", "count=int32:2"},
        {"category=text:scene_game", "result=text:killfish_13", "level=text:6", "sink_type=text:",
         "source_type=text:source_coin", "value=int32:500", "count=int32:1"},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(m_manager->events[i].name, "track_soft_currency");
        EXPECT_EQ(m_manager->events[i].parameters, expected[i]) << "event " << i;
    }
    // The log line ends with the number of events sent: 4 here, 0 for the second call.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Log_TrackFishAndGun 4"));
    // A Tally holds the value first and the count second, as the {40, 0} of uncounted fish 5
    // shows.
    EXPECT_EQ(m_analytics.GunValue()[3], (DefaultFirebaseAnalytics::Tally{0, 0})) << "value and count both cleared";
    EXPECT_EQ(m_analytics.FishValue()[13], (DefaultFirebaseAnalytics::Tally{0, 0}));
    EXPECT_EQ(m_analytics.FishValue()[5], (DefaultFirebaseAnalytics::Tally{40, 0})) << "an unsent tally is kept";

    // Drops the line of the first send, so the check after the second call sees only what that
    // call logged.
    log.Clear();
    m_analytics.TrackFishAndGun("6");
    EXPECT_EQ(m_manager->events.size(), 4u) << "nothing counted since: nothing sent";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Log_TrackFishAndGun 0"));
}

TEST_F(GameAnalyticsTest, ProvidedToALocatorItIsFoundAsIFirebaseAnalytics) {
    Ambrix::ServiceLocator locator;
    try {
        // Resolve has to throw while nothing is provided; reaching the next line is the failure.
        locator.Resolve<IFirebaseAnalytics>();
        ADD_FAILURE() << "nothing was provided yet";
    } catch (const Ambrix::ServiceException& e) {
        EXPECT_STREQ(e.what(), "Cannot find the requested service: IFirebaseAnalytics");
    }

    // Built without a level source, which the constructor allows.
    auto analytics = std::make_shared<DefaultFirebaseAnalytics>(m_manager);
    // The pointer has the concrete type, yet the service is registered under its interface: the
    // reported name is the interface's, and Resolve returns this same object.
    locator.Provide(analytics);
    EXPECT_EQ(locator.GetServiceName<DefaultFirebaseAnalytics>(), "IFirebaseAnalytics");
    EXPECT_EQ(locator.Resolve<IFirebaseAnalytics>().get(), analytics.get());
}

#ifndef NDEBUG
// Tests the nearest bad index at an end of each table: 9 for cannons (0 to 8), 14 for fish (0 to
// 13), and -1 below either. EXPECT_DEATH runs its statement in a child process, so the tallies in
// this process stay as they were.
TEST_F(GameAnalyticsTest, TallyIndexOutsideItsTableIsACallerError) {
    EXPECT_DEATH(m_analytics.UpdateGunCount(9, 1), "tally index outside its table");
    EXPECT_DEATH(m_analytics.UpdateGunValue(-1, 1), "tally index outside its table");
    EXPECT_DEATH(m_analytics.UpdateFishCount(14, 1), "tally index outside its table");
    EXPECT_DEATH(m_analytics.UpdateFishValue(-1, 1), "tally index outside its table");
}
#endif

}  // namespace
