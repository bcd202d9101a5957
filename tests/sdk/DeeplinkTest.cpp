/*
 * Checks how a deep link URL is split into scheme, host and parameters, and how listeners pass the
 * result to observers and to their list of received links. The parse tests call the static Parse
 * directly. The listener tests drive everything through DeepLinkEvents, whose static state the
 * fixture resets before and after each test. Links come in two ways: a launch URL set before a
 * listener is constructed, and activations sent while it is registered.
 */
#include "sdk/EngineDeeplinkListener.h"
#include "sdk/FormatException.h"
#include "sdk/MultiDeepLinkListener.h"

#include "engine/app/Log.h"
#include "platform/android/DeepLinkEvents.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Ambrix::DeeplinkInfo;
using Ambrix::EngineDeeplinkListener;
using engine::standin::android::DeepLinkEvents;

TEST(DeeplinkParseTest, SchemeHostAndQueryPairs) {
    struct Case {
        const char* url;
        DeeplinkInfo expected;
    };
    // The rows fix these rules: scheme and host come out in lower case, user info, port, path and
    // fragment are dropped, and values stay percent-encoded. A pair splits at its first '=', so
    // x=a=b gives "a=b". A name without '=' gets an empty value, the gap in "&&" adds nothing, and
    // the last value of a repeated name wins.
    const std::vector<Case> cases = {
        {"reef://open?a=1&b=2", {"reef", "open", {{"a", "1"}, {"b", "2"}}}},
        {"reef://open", {"reef", "open", {}}},
        {"reef://open/path/x?", {"reef", "open", {}}},
        {"REEF://Gift.Example:8080/p?code=A%20B#frag=1", {"reef", "gift.example", {{"code", "A%20B"}}}},
        {"reef://u:p@host?x=a=b&flag&&x2=", {"reef", "host", {{"x", "a=b"}, {"flag", ""}, {"x2", ""}}}},
        {"reef://h?k=1&k=2", {"reef", "h", {{"k", "2"}}}},
        {"reef:no-authority?z=9", {"reef", "", {{"z", "9"}}}},
        {"reef://[::1]:80?v=6", {"reef", "[::1]", {{"v", "6"}}}},
        {"reef://?=empty-name", {"reef", "", {{"", "empty-name"}}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EngineDeeplinkListener::Parse(c.url), c.expected) << c.url;
    }
}

TEST(DeeplinkParseTest, UnreadableUrlsAreFormatErrorsNamingTheProblem) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "empty"},
        {"no scheme here", "no scheme"},
        {"://host", "no scheme"},
        {"1reef://host", "malformed scheme"},
        {"re ef://host", "malformed scheme"},
        {"reef://host:port", "port is not a number"},
        {"reef://host:99999", "port out of range"},
        {"reef://[::1", "unclosed '['"},
        {"reef://ho]st", "misplaced bracket"},
        {std::string("reef://h\n"), "control character"},
        {"reef://" + std::string(EngineDeeplinkListener::MaxUrlLength, 'a'), "longer than"},
    };
    for (const auto& [url, problem] : cases) {
        try {
            EngineDeeplinkListener::Parse(url);
            ADD_FAILURE() << "accepted " << url.substr(0, 40);
        } catch (const Ambrix::FormatException& error) {
            EXPECT_NE(std::string(error.what()).find(problem), std::string::npos) << error.what();
            // Searching backwards from position 0 can match only at index 0, so this checks that
            // the message starts with the prefix.
            EXPECT_EQ(std::string(error.what()).rfind("Invalid deep link URL: ", 0), 0u);
        }
    }
}

class DeeplinkListenerTest : public ::testing::Test {
protected:
    DeeplinkListenerTest() { DeepLinkEvents::Reset(); }
    ~DeeplinkListenerTest() override { DeepLinkEvents::Reset(); }
};

TEST_F(DeeplinkListenerTest, LaunchUrlAndLaterActivationsReachObserversAndLastData) {
    DeepLinkEvents::SetAbsoluteUrl("reef://launch?from=cold");
    EngineDeeplinkListener listener;
    std::vector<std::string> hosts;
    listener.AddObserver({[&](const DeeplinkInfo& info) { hosts.push_back(info.Host); }});
    // The constructor has already taken in the launch URL, before the observer was added. That is
    // why it is in the list but never reaches hosts.
    ASSERT_EQ(listener.GetLastData().size(), 1u);
    EXPECT_EQ(listener.GetLastData()[0].Params.at("from"), "cold");

    DeepLinkEvents::Activate("reef://gift?id=3");
    EXPECT_EQ(hosts, std::vector<std::string>{"gift"});
    ASSERT_EQ(listener.GetLastData().size(), 2u);

    // Dispose ends the registration but keeps the data gathered so far, so the count stays at 2.
    listener.Dispose();
    DeepLinkEvents::Activate("reef://after");
    EXPECT_EQ(listener.GetLastData().size(), 2u);
    EXPECT_EQ(DeepLinkEvents::ListenerCount(), 0u);
}

TEST_F(DeeplinkListenerTest, BadUrlsAreLoggedAndTheListenerCarriesOn) {
    // The capture must exist before the listener, because the bad launch URL is logged during
    // construction.
    engine::LogCapture capture;
    DeepLinkEvents::SetAbsoluteUrl("not a url");
    EngineDeeplinkListener listener;
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Invalid deep link URL: no scheme"));
    DeepLinkEvents::Activate("reef://h:x");
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "port is not a number"));
    DeepLinkEvents::Activate("reef://fine");
    ASSERT_EQ(listener.GetLastData().size(), 1u);
    EXPECT_EQ(listener.GetLastData()[0].Host, "fine");
}

TEST_F(DeeplinkListenerTest, MultiListenerJoinsDataObserversAndDispose) {
    auto first = std::make_shared<EngineDeeplinkListener>();
    DeepLinkEvents::Activate("reef://one");
    auto second = std::make_shared<EngineDeeplinkListener>();  // sees the launch URL "reef://one"
    Ambrix::MultiDeepLinkListener multi({first, second});
    int heard = 0;
    multi.AddObserver({[&](const DeeplinkInfo&) { ++heard; }});
    DeepLinkEvents::Activate("reef://two");
    EXPECT_EQ(heard, 2);  // once through each listener
    // The joined list goes listener by listener in constructor order, not by time of arrival: one
    // and two from first, then one and two from second.
    std::vector<DeeplinkInfo> all = multi.GetLastData();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].Host, "one");
    EXPECT_EQ(all[1].Host, "two");
    EXPECT_EQ(all[2].Host, "one");
    EXPECT_EQ(all[3].Host, "two");
    multi.Dispose();
    EXPECT_EQ(DeepLinkEvents::ListenerCount(), 0u);
}

}  // namespace
