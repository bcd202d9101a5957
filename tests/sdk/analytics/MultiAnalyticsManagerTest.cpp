// The fan-out manager and the do-nothing manager.

#include "sdk/analytics/MultiAnalyticsManager.h"

#include "AnalyticsTestSupport.h"
#include "sdk/analytics/BaseAnalyticsManager.h"
#include "sdk/analytics/NullAnalyticsManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace Ambrix {
namespace {

using ::testing::ElementsAre;
using testing::BridgeLog;
using testing::RecordingBridge;

// Two BaseAnalyticsManager items share one fan-out, each over its own recording bridge. A test
// finishes item i's start-up by setting m_answers[i]; an answer left unset plays a backend that
// never replies.
class MultiAnalyticsManagerTest : public testing::SchedulerTest {
protected:
    // m_logs and m_answers are handed to the bridges here, while m_bases keeps the items
    // reachable, so a test can push to one item without going through the fan-out.
    MultiAnalyticsManagerTest() {
        for (int i = 0; i < 2; ++i) {
            m_logs[i] = std::make_shared<BridgeLog>();
            m_bases[i] = std::make_shared<BaseAnalyticsManager>(std::make_unique<RecordingBridge>(m_logs[i], m_answers[i]));
        }
        m_multi = std::make_unique<MultiAnalyticsManager>(
            std::vector<std::shared_ptr<IAnalyticsManager>>{m_bases[0], m_bases[1]});
    }

    std::shared_ptr<BridgeLog> m_logs[2];
    engine::TaskCompletionSource<bool> m_answers[2];
    std::shared_ptr<BaseAnalyticsManager> m_bases[2];
    std::unique_ptr<MultiAnalyticsManager> m_multi;
};

TEST_F(MultiAnalyticsManagerTest, InitializeCompletesWhenEveryItemHasAndStartsEachBackendOnce) {
    engine::Task<void> first = m_multi->Initialize(1.0f);
    engine::Task<void> second = m_multi->Initialize(1.0f);
    // Only item 0 is answered. Item 1 has nothing but the time-out to finish it, which is why the
    // joined task stays open after one frame.
    m_answers[0].SetResult(true);
    Frame();
    EXPECT_FALSE(first.IsCompleted()) << "the second item has not answered";
    Frame(1000);
    EXPECT_TRUE(first.IsCompletedSuccessfully()) << "the second item's time-out completes it";
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    // Two Initialize calls went in and each log counts one, so a repeated call must not reach the
    // bridge again.
    EXPECT_EQ(m_logs[0]->initializeCalls, 1);
    EXPECT_EQ(m_logs[1]->initializeCalls, 1);
}

TEST_F(MultiAnalyticsManagerTest, EveryCallReachesEveryItemAndOneSilentItemDoesNotSilenceTheOther) {
    m_multi->Initialize(1.0f).Forget();
    // An answer of false means backend 0 did not start, and calls to it then leave no log entry.
    // Item 1 still has to log all five.
    m_answers[0].SetResult(false);
    m_answers[1].SetResult(true);
    Frame();
    m_multi->PushScreen("home");
    m_multi->LogEvent("shot");
    m_multi->LogAdRevenue(AdNetwork::AdMob, "admob", 0.002, "USD", AdFormat::Interstitial, "unit");
    m_multi->PushGameLevel(1, "main");
    m_multi->PopGameLevel(false);
    EXPECT_TRUE(m_logs[0]->calls.empty());
    // The event carries screen=home because PushScreen came before it, and PopGameLevel(false) is
    // logged as "lose".
    EXPECT_THAT(m_logs[1]->calls, ElementsAre("screen:home", "event:shot screen=home",
                                              "revenue:AdMob:admob:0.002000:USD:Interstitial:unit",
                                              "push_level:1:main", "pop_level:lose"));
}

TEST_F(MultiAnalyticsManagerTest, PopsAskEveryItemAndAnswerWhetherAnyHadIt) {
    // Item 0 has neither entry and item 1 has both, so the joined answer is true. On the second
    // round both are empty and it turns false.
    m_bases[1]->PushParameter("mode", "hard");
    m_bases[1]->PushScreen("shop");
    EXPECT_TRUE(m_multi->PopParameter("mode"));
    EXPECT_TRUE(m_multi->PopScreen());
    EXPECT_FALSE(m_multi->PopParameter("mode"));
    EXPECT_FALSE(m_multi->PopScreen());

    m_bases[0]->PushParameter("a", 1);
    m_bases[1]->PushParameter("a", 2);
    EXPECT_TRUE(m_multi->PopParameter("a"));
    EXPECT_FALSE(m_bases[1]->PopParameter("a")) << "the first true does not stop the fan-out";
}

TEST_F(MultiAnalyticsManagerTest, ItemsShareTheEventMapInTurn) {
    m_multi->Initialize(1.0f).Forget();
    m_answers[0].SetResult(true);
    m_answers[1].SetResult(true);
    Frame();
    m_bases[0]->PushParameter("source", "first");
    m_bases[1]->PushParameter("source", "second");
    m_bases[1]->PushParameter("only_second", 2);
    // Trace: the event starts as {own}. Item 0 adds source=first; item 1 then finds source taken,
    // keeps "first" over its own "second", and adds only_second.
    m_multi->LogEvent("e", ParameterMap{{"own", 1}});
    EXPECT_EQ(m_logs[0]->eventParameters[0], (ParameterMap{{"own", 1}, {"source", "first"}}));
    EXPECT_EQ(m_logs[1]->eventParameters[0], (ParameterMap{{"own", 1}, {"source", "first"}, {"only_second", 2}}))
        << "the second item sees what the first merged in as the event's own";
}

TEST(NullAnalyticsManagerTest, AcceptsEverythingAndHasNothing) {
    NullAnalyticsManager manager;
    EXPECT_TRUE(manager.Initialize(1.0f).IsCompletedSuccessfully());
    manager.PushScreen("home");
    manager.PushParameter("a", 1);
    manager.LogEvent("e", {{"a", 1}});
    // Both pops answer false straight after a push, because nothing is stored.
    EXPECT_FALSE(manager.PopScreen());
    EXPECT_FALSE(manager.PopParameter("a"));
}

}  // namespace
}  // namespace Ambrix
