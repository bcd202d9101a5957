/*
 * Tests the path from the platform functions through the message bridge to a Java side played by
 * handlers the tests supply, and the way replies come back. A synchronous call returns the
 * handler's string. An asynchronous one sends a numbered reply tag along, and its task completes
 * once CallBack names that tag. Call-backs from other threads and time-outs go through the task
 * scheduler, so tests must run frames to see them. The rest covers the desktop platform, mail URLs
 * and the Android version text.
 */
#include "sdk/AndroidMessageBridgeImpl.h"
#include "sdk/AndroidVersion.h"
#include "sdk/DefaultMessageBridge.h"
#include "sdk/NotImplementedException.h"
#include "sdk/Platform.h"
#include "sdk/PlatformAndroid.h"
#include "sdk/PlatformEditor.h"

#include "engine/app/Application.h"
#include "engine/async/ScopedTaskScheduler.h"
#include "platform/android/JavaBuildVersion.h"
#include "platform/android/JavaMessageBridge.h"
#include "platform/android/JavaPluginManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::standin::android::JavaMessageBridge;
using engine::standin::android::JavaPluginManager;

// The Java side answering asynchronous calls later: it keeps each "replyTag@@message" it got.
struct PendingReplies {
    std::vector<std::pair<std::string, std::string>> calls;  // reply tag, message

    // The handler captures this, so the object must outlive the last call made to the tag. It
    // returns an empty string at once; the test sends the real reply later through CallBack.
    JavaMessageBridge::TagHandler Handler() {
        return [this](const std::string& message) {
            // Splitting at the first "@@" leaves any later one inside the message.
            // "Platform_getDeviceId0@@" gives the reply tag and an empty message.
            std::size_t split = message.find("@@");
            calls.emplace_back(message.substr(0, split), message.substr(split + 2));
            return std::string();
        };
    }
};

class PlatformBridgeTest : public ::testing::Test {
protected:
    PlatformBridgeTest() {
        JavaMessageBridge::Reset();
        JavaPluginManager::Reset();
        // The implementation is given the bridge it serves, so calls arriving from Java can reach
        // the handlers registered there.
        m_bridge->SetImpl(std::make_shared<Ambrix::AndroidMessageBridgeImpl>(m_bridge));
    }
    ~PlatformBridgeTest() override {
        JavaMessageBridge::Reset();
        JavaPluginManager::Reset();
        Ambrix::Platform::Reset();
    }
    void Frame() { m_scheduler.RunPending(); }

    // Declaration order matters: the scheduler is built before the bridge and destroyed after it,
    // and m_platform is initialized from m_bridge, which must already exist.
    engine::ScopedTaskScheduler m_scheduler;
    std::shared_ptr<Ambrix::DefaultMessageBridge> m_bridge = std::make_shared<Ambrix::DefaultMessageBridge>();
    Ambrix::PlatformAndroid m_platform{m_bridge};
};

TEST_F(PlatformBridgeTest, HandlerRegistrationErrorsNameTheTag) {
    // With this tag taken, the first case below is a duplicate registration. The other two name
    // tags that nobody has registered.
    m_bridge->RegisterHandler([](const std::string&) {}, "tag");
    struct Case {
        std::function<void()> call;
        const char* message;
    };
    const std::vector<Case> cases = {
        {[&] { m_bridge->RegisterHandler([](const std::string&) {}, "tag"); }, "Failed to register handler: tag"},
        {[&] { m_bridge->UnregisterHandler("other"); }, "Failed to deregister handler: other"},
        {[&] { JavaMessageBridge::CallBack("nobody", "x"); }, "Failed to call handler: nobody"},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
    std::string received;
    // The refused duplicate must have left the first handler in place, so it can still be
    // unregistered here. After that the tag is free for a new one.
    m_bridge->UnregisterHandler("tag");
    m_bridge->RegisterHandler([&](const std::string& message) { received = message; }, "tag");
    EXPECT_TRUE(JavaMessageBridge::CallBack("tag", "hello"));
    EXPECT_EQ(received, "hello");
}

TEST_F(PlatformBridgeTest, OverlappingAsyncCallsGetNumberedReplyTagsAndTheirOwnReplies) {
    PendingReplies java;
    JavaMessageBridge::SetTagHandler("Platform_getDeviceId", java.Handler());
    engine::Task<std::string> first = m_platform.GetAdvertisingId();
    engine::Task<std::string> second = m_platform.GetAdvertisingId();
    ASSERT_EQ(java.calls.size(), 2u);
    // Java's handler is found by the plain tag, while the numbered one travels inside the message.
    // Both calls are open at the same time, so the number is all that tells their replies apart.
    EXPECT_EQ(java.calls[0], (std::pair<std::string, std::string>{"Platform_getDeviceId0", ""}));
    EXPECT_EQ(java.calls[1].first, "Platform_getDeviceId1");

    // Replies arrive in the opposite order to the calls, so pairing them by arrival would swap the
    // two results.
    JavaMessageBridge::CallBack("Platform_getDeviceId1", "id-two");
    JavaMessageBridge::CallBack("Platform_getDeviceId0", "id-one");
    Frame();
    EXPECT_EQ(first.Result(), "id-one");
    EXPECT_EQ(second.Result(), "id-two");
    EXPECT_EQ(m_bridge->HandlerCount(), 0u);  // each reply handler removed itself
}

TEST_F(PlatformBridgeTest, ReplyFromAnotherThreadIsDeliveredOnTheMainThread) {
    PendingReplies java;
    JavaMessageBridge::SetTagHandler("Platform_getDeviceId", java.Handler());
    engine::Task<std::string> id = m_platform.GetAdvertisingId();
    std::thread::id replyThread;
    // The task's result cannot show which thread delivered it, so a second handler records the
    // thread it runs on.
    m_bridge->RegisterHandler([&](const std::string&) { replyThread = std::this_thread::get_id(); }, "probe");
    std::thread java_thread([] {
        JavaMessageBridge::CallBack("probe", "");
        JavaMessageBridge::CallBack("Platform_getDeviceId0", "from-java");
    });
    // After the join both call-backs have certainly been made. The task is therefore open because
    // delivery waits for a frame, not because the other thread is slow.
    java_thread.join();
    EXPECT_FALSE(id.IsCompleted());  // waits for the main thread
    // Two passes leave room for work that is queued only while the first one runs.
    Frame();
    Frame();
    EXPECT_EQ(replyThread, std::this_thread::get_id());
    EXPECT_EQ(id.Result(), "from-java");
}

// An asynchronous call that cannot complete normally fails with a clear error and leaves no
// reply handler behind, whether the transport threw or the native side never answered.
TEST_F(PlatformBridgeTest, ACallThatCannotBeAnsweredFailsAndUnregistersItsReplyTag) {
    struct Case {
        const char* name;
        JavaMessageBridge::TagHandler java;
        double wait;  // seconds of unscaled time after the call
        const char* error;
    };
    // The first case fails without any waiting. The second waits 2.5 s against the time-out of 2 s
    // set below, and its expected message names that limit.
    const Case cases[] = {
        {"TransportThrows", [](const std::string&) -> std::string { throw std::runtime_error("no companion class"); },
         0, "no companion class"},
        {"NeverAnswers", [](const std::string&) { return std::string(); }, 2.5,
         "No reply to Platform_getDeviceId from the native side within 2 s"},
    };
    m_bridge->SetReplyTimeOut(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JavaMessageBridge::SetTagHandler("Platform_getDeviceId", c.java);
        engine::Task<std::string> id = m_bridge->CallAsync("Platform_getDeviceId", "");
        Frame();
        // With the clock not yet moved, a frame alone must leave the unanswered call open. Only
        // passing the deadline may fail it.
        if (c.wait > 0) {
            EXPECT_FALSE(id.IsCompleted());
            m_scheduler.SetTime(m_scheduler.Time() + c.wait);
            Frame();
        }
        ASSERT_TRUE(id.IsFaulted());
        try {
            // Result throws the error stored in the failed task, which makes its text available
            // for comparison.
            id.Result();
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), c.error);
        }
        EXPECT_EQ(m_bridge->HandlerCount(), 0u);
    }
    // A reply after the time-out finds no handler, as any unknown tag.
    EXPECT_THROW(JavaMessageBridge::CallBack("Platform_getDeviceId1", "late"), std::runtime_error);
}

TEST_F(PlatformBridgeTest, AReplyInTimeCancelsItsDeadline) {
    PendingReplies java;
    JavaMessageBridge::SetTagHandler("Platform_getDeviceId", java.Handler());
    m_bridge->SetReplyTimeOut(2);
    engine::Task<std::string> id = m_platform.GetAdvertisingId();
    JavaMessageBridge::CallBack("Platform_getDeviceId0", "in-time");
    // Five seconds is past the 2 s limit, so a deadline still armed would be due in the next
    // frame. The result must remain the reply.
    m_scheduler.SetTime(m_scheduler.Time() + 5);
    Frame();
    Frame();
    EXPECT_EQ(id.Result(), "in-time");
    EXPECT_EQ(m_scheduler.TimerCount(), 0u);
}

// A bridge made before any scheduler was current still hands call-backs from other threads to
// the main thread: it goes through the scheduler it finds when the main thread uses it.
TEST(PlatformBridgeThreadTest, ABridgeMadeWithoutASchedulerStillDeliversOnTheMainThread) {
    JavaMessageBridge::Reset();
    auto bridge = std::make_shared<Ambrix::DefaultMessageBridge>();
    bridge->SetImpl(std::make_shared<Ambrix::AndroidMessageBridgeImpl>(bridge));
    engine::ScopedTaskScheduler scheduler;
    std::thread::id handledOn;
    // This is the first use of the bridge on the main thread since the scheduler was made, so the
    // bridge can find it here. The call-back from the other thread then has a queue to go to.
    bridge->RegisterHandler([&](const std::string&) { handledOn = std::this_thread::get_id(); }, "probe");
    std::thread java([] { JavaMessageBridge::CallBack("probe", ""); });
    java.join();
    // A default-constructed thread id stands for no thread, so equality means the handler has not
    // run yet.
    EXPECT_EQ(handledOn, std::thread::id()) << "not run on the native side's thread";
    scheduler.RunPending();
    EXPECT_EQ(handledOn, std::this_thread::get_id());
    JavaMessageBridge::Reset();
}

TEST_F(PlatformBridgeTest, VersionCodeIsAskedUntilTheFirstNonEmptyAnswer) {
    // The empty answer is not kept, so the second call asks again and gets "42", which is kept.
    // "43" would show up only if a third query were sent.
    std::vector<std::string> answers = {"", "42", "43"};
    int asked = 0;
    JavaMessageBridge::SetTagHandler("Platform_getVersionCode", [&](const std::string&) { return answers[asked++]; });
    EXPECT_EQ(m_platform.GetVersionCode(), "");
    EXPECT_EQ(m_platform.GetVersionCode(), "42");
    EXPECT_EQ(m_platform.GetVersionCode(), "42");
    EXPECT_EQ(asked, 2);
}

TEST_F(PlatformBridgeTest, SyncQueriesAreTrueOnlyForExactlyTrue) {
    // A capital letter or a trailing space is enough to make the answer false. "unknown" is not in
    // the map, so operator[] supplies an empty reply, which is false as well.
    std::map<std::string, std::string> replies = {{"a.installed", "true"}, {"a.case", "True"}, {"a.blank", "true "}};
    std::vector<std::string> asked;
    auto handler = [&](const std::string& appId) {
        asked.push_back(appId);
        return replies[appId];
    };
    JavaMessageBridge::SetTagHandler("Platform_isApplicationInstalled", handler);
    JavaMessageBridge::SetTagHandler("Platform_openApplication", handler);
    EXPECT_TRUE(m_platform.IsApplicationInstalled("a.installed"));
    EXPECT_FALSE(m_platform.IsApplicationInstalled("a.case"));
    EXPECT_FALSE(m_platform.OpenApplication("a.blank"));
    EXPECT_FALSE(m_platform.OpenApplication("unknown"));
    EXPECT_EQ(asked, (std::vector<std::string>{"a.installed", "a.case", "a.blank", "unknown"}));
}

TEST_F(PlatformBridgeTest, SocketAndConnectionRequestsSendTheirJsonMembers) {
    PendingReplies java;
    JavaMessageBridge::SetTagHandler("Platform_fetchSocket", java.Handler());
    JavaMessageBridge::SetTagHandler("Platform_testConnection", java.Handler());
    engine::Task<std::string> fetched = m_platform.FetchSocket("example.org", 8080, "ping \"q\"");
    engine::Task<bool> reachable = m_platform.TestConnection("example.org", 1.5f);
    ASSERT_EQ(java.calls.size(), 2u);
    // Comparing the raw text also fixes the member order and the escaping of the quotes. 1.5 is
    // exact as a float, so it is written without stray digits.
    EXPECT_EQ(java.calls[0].second, R"({"host_name":"example.org","port":8080,"message":"ping \"q\""})");
    EXPECT_EQ(java.calls[1].second, R"({"host_name":"example.org","time_out":1.5})");
    // The recorded tags are used as they came, so this test does not depend on how reply tags are
    // numbered.
    JavaMessageBridge::CallBack(java.calls[0].first, "pong");
    JavaMessageBridge::CallBack(java.calls[1].first, "false");
    Frame();
    Frame();
    EXPECT_EQ(fetched.Result(), "pong");
    EXPECT_FALSE(reachable.Result());
}

TEST_F(PlatformBridgeTest, AndroidOnlyGapsAndPlugins) {
    // Result is read without running a frame, so this task must already be complete when it is
    // returned.
    EXPECT_EQ(m_platform.RequestTrackingAuthorization().Result(), Ambrix::TrackingAuthorizationStatus::Authorized);
    EXPECT_THROW(m_platform.OpenAppSettings(), Ambrix::NotImplementedException);
    EXPECT_THROW(m_platform.GetScreenSizePt(), Ambrix::NotImplementedException);
    m_platform.AddNativePlugin("com.example.A");
    m_platform.AddNativePlugin("com.example.B");
    m_platform.RemoveNativePlugin("com.example.A");
    EXPECT_EQ(JavaPluginManager::Plugins(), std::vector<std::string>{"com.example.B"});
}

TEST_F(PlatformBridgeTest, PlatformGoesThroughTheAndroidSideAfterUseAndroid) {
    // From here the static Platform functions use a bridge of their own and not m_bridge. Both end
    // at the same static Java handlers, and the fixture's destructor resets Platform afterwards.
    Ambrix::Platform::UseAndroid();
    JavaMessageBridge::SetTagHandler("Platform_getVersionCode", [](const std::string&) { return "7"; });
    EXPECT_EQ(Ambrix::Platform::GetVersionCode(), "7");
    EXPECT_EQ(Ambrix::Platform::MessageBridge()->Call("Platform_getVersionCode", ""), "7");
}

TEST(PlatformEditorTest, DesktopAnswers) {
    engine::ScopedTaskScheduler scheduler;
    // An earlier test may have switched Platform to Android. The desktop answers below hold for
    // the state that Reset restores.
    Ambrix::Platform::Reset();
    EXPECT_EQ(Ambrix::Platform::GetVersionCode(), "-1");
    EXPECT_EQ(Ambrix::Platform::GetVersionName(), engine::Application::version());
    EXPECT_EQ(Ambrix::Platform::RequestTrackingAuthorization().Result(), Ambrix::TrackingAuthorizationStatus::Authorized);
    EXPECT_EQ(Ambrix::Platform::GetAdvertisingId().Result(), "");
    EXPECT_FALSE(Ambrix::Platform::IsApplicationInstalled("x"));
    EXPECT_FALSE(Ambrix::Platform::OpenApplication("x"));
    EXPECT_EQ(Ambrix::Platform::FetchSocket("h", 1, "m").Result(), "");
    EXPECT_TRUE(Ambrix::Platform::TestConnection("h", 1.0f).Result());
    EXPECT_EQ(Ambrix::Platform::MessageBridge()->Call("any", "thing"), "");
    // These calls have no result to compare; they only have to return. On Android the same
    // OpenAppSettings throws.
    Ambrix::Platform::OpenAppSettings();
    Ambrix::Platform::AddNativePlugin("x");
    Ambrix::Platform::Reset();
}

TEST(PlatformEditorTest, ScreenSizeInPointsRoundsHalvesToEven) {
    struct Case {
        int width, height;
        float dpi;
        std::pair<int, int> points;
    };
    // The rows fit pixels * 163 / dpi, with the size simply halved when dpi is zero or negative.
    // Exact halves go to the even neighbour: 163 * 163 / 326 = 81.5 becomes 82, while 2.5 becomes
    // 2.
    const Case cases[] = {
        {1920, 1080, 0.0f, {960, 540}},
        {5, 7, 0.0f, {2, 4}},      // 2.5 -> 2, 3.5 -> 4
        {326, 163, 326.0f, {163, 82}},  // 81.5 -> 82
        {163, 489, 163.0f, {163, 489}},
        {100, 100, -1.0f, {50, 50}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ambrix::PlatformEditor::PointsOf(c.width, c.height, c.dpi), c.points) << c.width << "x" << c.height;
    }
}

TEST(PlatformMailTest, SubjectAndBodyArePercentEncoded) {
    // A raw '&' or '=' in the body could be read as the start of another field, so they are sent
    // as %26 and %3D. The accented letter is escaped byte by byte, giving %E1%BA%BF for its three
    // UTF-8 bytes.
    EXPECT_EQ(Ambrix::Platform::MailUrl("help@example.org", "Hello there", "a&b=c\nTiếng"),
              "mailto:help@example.org?subject=Hello%20there&body=a%26b%3Dc%0ATi%E1%BA%BFng");
    std::string opened;
    // This opener records the URL and reports success, so no mail program is started.
    engine::Application::SetUrlOpener([&](const std::string& url) {
        opened = url;
        return true;
    });
    EXPECT_TRUE(Ambrix::Platform::SendMail("help@example.org", "Hi you", ""));
    // An empty body still leaves "body=" in the URL.
    EXPECT_EQ(opened, "mailto:help@example.org?subject=Hi%20you&body=");
    // The opener holds a reference to the local string opened, so it has to be dropped before the
    // test returns.
    engine::Application::Reset();
}

TEST(AndroidVersionTest, AllResultHasOneLinePerFieldInOrder) {
    using engine::standin::android::JavaBuildVersion;
    JavaBuildVersion::SetString("RELEASE", "14");
    JavaBuildVersion::SetInt("SDK_INT", 34);
    // Only two fields were set. The other strings read as empty and the other number as 0, and
    // each still gets its own line with a closing newline.
    EXPECT_EQ(Ambrix::AndroidVersion::AllResult(),
              "BASE_OS: \nCODENAME: \nINCREMENTAL: \nPREVIEW_SDK_INT: 0\nRELEASE: 14\nSDK: \nSDK_INT: 34\n"
              "SECURITY_PATCH: \n");
    // The values are static, so they would otherwise still be set for later tests.
    JavaBuildVersion::Reset();
}

}  // namespace
