// The remote config manager over the local defaults and the stand-in Firebase Remote Config:
// the fallback until the remote side is ready, fetches, activation, real-time updates and the
// errors of reads and of a file that does not parse.

#include "sdk/analytics/BaseRemoteConfigManager.h"
#include "sdk/analytics/FirebaseInitializer.h"
#include "sdk/analytics/FirebaseRemoteConfigBridge.h"
#include "sdk/analytics/FirebaseRemoteConfigManager.h"
#include "sdk/analytics/LocalRemoteConfigBridge.h"
#include "sdk/analytics/LocalRemoteConfigManager.h"

#include "AnalyticsTestSupport.h"
#include "engine/app/FakeWallClock.h"
#include "engine/app/Log.h"
#include "platform/firebase/FirebaseApp.h"
#include "platform/firebase/FirebaseRemoteConfig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>

namespace Ambrix {
namespace {

namespace fb = engine::standin::firebase;
using namespace std::chrono_literals;
using ::testing::HasSubstr;
using Internal::FirebaseRemoteConfigBridge;

// The default config instance, the app and the initializer are static state that outlives a test.
// All three are reset together so that no test starts with a Firebase side that another one left
// initialised.
void ResetStandins() {
    fb::FirebaseRemoteConfig::ResetDefaultInstanceForTests();
    fb::FirebaseApp::ResetForTests();
    Internal::FirebaseInitializer::ResetForTests();
}

// One default for each kind the getters have to tell apart: bool, 32-bit int, 64-bit int, float,
// double and text. The value of "big", 2^40, does not fit in 32 bits, so a getter that narrowed it
// would show.
ParameterMap GameDefaults() {
    return {{"enabled", true}, {"lives", 5}, {"big", std::int64_t(1) << 40}, {"speed", 1.5f},
            {"ratio", 0.25},   {"name", "local"}};
}

class RemoteConfigManagerTest : public testing::EngineTest {
protected:
    // The reset runs on both sides of a test: before, in case an earlier suite left state behind,
    // and after, so that this one leaves none.
    RemoteConfigManagerTest() { ResetStandins(); }
    ~RemoteConfigManagerTest() override { ResetStandins(); }

    /// A manager whose Firebase side waits for `start`.
    std::unique_ptr<BaseRemoteConfigManager> Manager(bool realTime, std::function<engine::Task<bool>()> start) {
        // Both bridges get the same constant map, so a key reads the same from the fallback and
        // from the Firebase side until a remote value replaces it.
        auto defaults = std::make_shared<const ParameterMap>(GameDefaults());
        return std::make_unique<BaseRemoteConfigManager>(
            std::make_shared<FirebaseRemoteConfigBridge>(defaults, realTime, std::move(start)),
            std::make_shared<Internal::LocalRemoteConfigBridge>(defaults));
    }

    /// Rewrites remote_config.json and moves its time stamp on, as a later save would.
    void Rewrite(const std::string& text) {
        // Two writes in quick succession can end up with the same file time. The added two seconds
        // guarantee a later stamp, so a reader that compares stamps sees the change.
        m_paths.Write("remote_config.json", text);
        const auto path = fb::FirebaseRemoteConfig::FilePath();
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + 2s);
    }

    int Lines(const engine::LogCapture& capture, const std::string& fragment) const {
        int n = 0;
        // Each log entry adds 0 or 1, so a fragment that occurs twice in one entry still counts
        // once.
        for (const engine::LogEntry& e : capture.Entries()) n += e.text.find(fragment) != std::string::npos;
        return n;
    }

    engine::FakeWallClock m_clock;
};

TEST_F(RemoteConfigManagerTest, TheDefaultsServeEveryReadUntilTheRemoteSideIsReady) {
    m_paths.Write("remote_config.json", R"({"name": "remote", "lives": 9})");
    engine::TaskCompletionSource<bool> firebase;
    // The lambda holds a copy of the completion source. Copies share one state, which is why
    // SetResult on the local one below reaches the task the bridge waits for.
    auto manager = Manager(true, [firebase] { return firebase.GetTask(); });
    engine::Task<void> ready = manager->Initialize(1.0f);
    EXPECT_EQ(manager->GetString("name"), "local");
    // 1.1 s is just past the 1.0 s time-out. Initialize then completes although Firebase has not
    // answered, so callers are not held up by it.
    Run(1.1);
    EXPECT_TRUE(ready.IsCompletedSuccessfully());
    EXPECT_EQ(manager->GetString("name"), "local") << "after the time-out, still the defaults";
    // The result is read without running a frame, since the fallback has nothing to wait for.
    EXPECT_TRUE(manager->ForceFetch().Result()) << "the fallback's fetch";

    firebase.SetResult(true);
    Run(0.1);  // each await resumes at a frame's task phase
    EXPECT_TRUE(manager->IsInitialized()) << "a late answer still switches the reads over";
    EXPECT_EQ(manager->GetString("name"), "remote");
    EXPECT_EQ(manager->GetLong("lives"), 9);
    EXPECT_EQ(manager->GetDouble("speed"), 1.5) << "keys the project lacks keep their defaults";
}

TEST_F(RemoteConfigManagerTest, LocalReadsTakeTheirKindOrNameTheKey) {
    LocalRemoteConfigManager::Builder builder;
    builder.Defaults = GameDefaults();
    auto manager = builder.Build();
    EXPECT_TRUE(manager->GetBool("enabled"));
    EXPECT_EQ(manager->GetLong("lives"), 5) << "a 32-bit default widens";
    // Together with "lives" this covers both integer widths behind the one GetLong.
    EXPECT_EQ(manager->GetLong("big"), std::int64_t(1) << 40);
    EXPECT_DOUBLE_EQ(manager->GetDouble("speed"), 1.5);
    EXPECT_DOUBLE_EQ(manager->GetDouble("ratio"), 0.25);
    EXPECT_EQ(manager->GetString("name"), "local");

    struct Case {
        std::function<void()> read;
        const char* fragment;
    };
    // No getter converts between kinds: the double 0.25 is not cut to an integer and the int 5
    // does not count as true. The message names the key and the kind found, or says that the
    // default is missing.
    const std::vector<Case> errors{
        {[&] { manager->GetDouble("name"); }, "\"name\" is text, not a float"},
        {[&] { manager->GetLong("ratio"); }, "\"ratio\" is double, not an integer"},
        {[&] { manager->GetBool("lives"); }, "\"lives\" is int32, not a bool"},
        {[&] { manager->GetString("missing"); }, "no default for \"missing\""},
    };
    for (const Case& c : errors) {
        // The two error types share the base std::exception, so one handler can check the text of
        // all four cases. The exact types are checked after the loop.
        try {
            c.read();
            ADD_FAILURE() << "no error for " << c.fragment;
        } catch (const std::exception& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.fragment));
        }
    }
    // A missing key and a key of the wrong kind throw different types, so a caller can tell them
    // apart.
    EXPECT_THROW(manager->GetString("missing"), std::out_of_range);
    EXPECT_THROW(manager->GetDouble("name"), std::invalid_argument);
}

TEST_F(RemoteConfigManagerTest, ASecondInitializeReturnsTheFirstTask) {
    // This source is never completed, so the first initialisation is still pending when the second
    // call arrives.
    auto manager = Manager(false, [] { return engine::TaskCompletionSource<bool>().GetTask(); });
    engine::Task<void> first = manager->Initialize(1.0f);
    engine::Task<void> second = manager->Initialize(5.0f);
    // The tasks are compared by shared state. The second caller waits on the first call's task,
    // not on one of its own with a five-second time-out.
    EXPECT_EQ(first.SharedState(), second.SharedState());
}

TEST_F(RemoteConfigManagerTest, WithFirebaseUnavailableTheDefaultsStayForTheRun) {
    // The setting has to be in place before the manager is built and initialised.
    engine::Settings::Set("firebase_available", false);
    m_paths.Write("remote_config.json", R"({"name": "remote"})");
    FirebaseRemoteConfigManager::Builder builder;
    builder.Defaults = GameDefaults();
    auto manager = builder.Build();
    manager->Initialize(1.0f).Forget();
    Run(2.0);
    // The time-out has passed, yet IsInitialized stays false: it tells whether the remote side is
    // in use, not whether Initialize has completed. ForceFetch still answers true, through the
    // fallback.
    EXPECT_FALSE(manager->IsInitialized());
    EXPECT_TRUE(manager->ForceFetch().Result());
    EXPECT_EQ(manager->GetString("name"), "local");
}

TEST_F(RemoteConfigManagerTest, WithoutRealTimeFetchedValuesWaitForForceFetch) {
    m_paths.Write("remote_config.json", R"({"name": "remote"})");
    FirebaseRemoteConfigManager::Builder builder;
    builder.Defaults = GameDefaults();
    // UseRealTime is left at its default here. The real-time test further down sets it and sees
    // its first fetch activated without a ForceFetch.
    auto manager = builder.Build();
    manager->Initialize(1.0f).Forget();
    Step();
    ASSERT_TRUE(manager->IsInitialized());
    EXPECT_EQ(manager->GetString("name"), "local") << "initialisation fetches but does not activate";

    engine::Task<bool> fetched = manager->ForceFetch();
    Step();
    EXPECT_TRUE(fetched.Result());
    EXPECT_EQ(manager->GetString("name"), "remote");
    // "enabled" is not in the file, so activation must lay the remote values over the defaults and
    // not replace the whole set.
    EXPECT_TRUE(manager->GetBool("enabled"));
}

TEST_F(RemoteConfigManagerTest, AFailedFetchNamesTheFileAndPositionAndKeepsTheGoodValues) {
    m_paths.Write("remote_config.json", R"({"name": "good"})");
    auto manager = Manager(false, [] { return engine::Task<bool>::FromResult(true); });
    manager->Initialize(1.0f).Forget();
    Step();
    // This activates "good" first, so that the failed fetch below has a value it could damage.
    ASSERT_TRUE(manager->ForceFetch().Result());

    // The expected position can be counted from this text: on the second line a space, "lives" in
    // quotes, a colon and another space fill columns 1 to 10, so the stray brace is at column 11.
    Rewrite("{\"name\": \"bad\",\n \"lives\": }");
    engine::LogCapture capture;
    engine::Task<bool> fetched = manager->ForceFetch();
    Step();
    // A parse failure comes back as a false result and a log line, not as an exception from the
    // task.
    EXPECT_FALSE(fetched.Result());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "[Ambrix][RemoteConfig] Fetch failed. Error: "));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "remote_config.json does not parse at line 2, column 11"));
    EXPECT_EQ(manager->GetString("name"), "good");
}

TEST_F(RemoteConfigManagerTest, TheFirebaseBridgeRefusesWorkBeforeItIsInitialized) {
    engine::LogCapture capture;
    // Before Initialize the two kinds of call fail differently: ForceFetch logs and answers false,
    // while a read has no value to return and throws.
    FirebaseRemoteConfigBridge bridge(std::make_shared<const ParameterMap>(GameDefaults()), false);
    EXPECT_FALSE(bridge.ForceFetch().Result());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "[Ambrix][RemoteConfig] Must initialize first."));
    EXPECT_THROW(bridge.GetString("name"), std::logic_error);
}

TEST_F(RemoteConfigManagerTest, DefaultsOfATypeTheServiceCannotKeepAreLeftOutWithALine) {
    struct Odd {};
    ParameterMap defaults = GameDefaults();
    // Odd is local to this test, so no getter kind can match it.
    defaults.Set("odd", Odd{});
    engine::LogCapture capture;
    FirebaseRemoteConfigBridge bridge(std::make_shared<const ParameterMap>(defaults), false,
                                      [] { return engine::Task<bool>::FromResult(true); });
    // The start function returns a finished task, so the result can be read without running a
    // frame.
    EXPECT_TRUE(bridge.Initialize().Result());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "default \"odd\" holds an unsupported value"));
    // A default that was left out reads as empty text here and does not throw, unlike a missing
    // key in the local manager. The other defaults are kept.
    EXPECT_EQ(bridge.GetString("odd"), "");
    EXPECT_EQ(bridge.GetLong("lives"), 5);
    EXPECT_DOUBLE_EQ(bridge.GetDouble("speed"), 1.5);
    EXPECT_TRUE(bridge.GetBool("enabled"));
}

TEST_F(RemoteConfigManagerTest, RealTimeUpdatesAreLoggedAndActivated) {
    // None of these keys is in GameDefaults, so the values read below can come only from the file.
    m_paths.Write("remote_config.json", R"({"a": 1, "b": 1, "c": 1})");
    engine::LogCapture capture;
    FirebaseRemoteConfigManager::Builder builder;
    builder.Defaults = GameDefaults();
    builder.UseRealTime = true;
    auto manager = builder.Build();
    manager->Initialize(1.0f).Forget();
    Step();
    EXPECT_EQ(Lines(capture, "[Ambrix][RemoteConfig] Remote data loaded and ready. Last fetch time "), 1);
    EXPECT_EQ(manager->GetLong("a"), 1) << "a real-time manager activates its first fetch";

    m_clock.Advance(1min);
    // a and b change while c stays at 1, so the update has to list "a, b" and leave c out.
    Rewrite(R"({"a": 2, "b": 3, "c": 1})");
    // The file is looked at once per poll interval; the extra 0.1 s makes sure one poll falls
    // inside the run.
    Run(fb::FirebaseRemoteConfig::RealtimePollSeconds + 0.1);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "[Ambrix][RemoteConfig] Updated keys: a, b"));
    EXPECT_EQ(Lines(capture, "[Ambrix][RemoteConfig] New remote data has been fetched."), 1);
    EXPECT_EQ(manager->GetLong("a"), 2);
    EXPECT_EQ(manager->GetLong("b"), 3);

    // The broken text begins with a readable "a": 7. That a still reads 2 shows that nothing from
    // a half-parsed file is taken over.
    Rewrite(R"({"a": 7,)");
    Run(fb::FirebaseRemoteConfig::RealtimePollSeconds + 0.1);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "[Ambrix][RemoteConfig] Error occurred while listening: "));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "does not parse at line 1"));
    EXPECT_EQ(manager->GetLong("a"), 2) << "good values are never overwritten";
}

TEST_F(RemoteConfigManagerTest, ApplyingTheSameFetchTwiceActivatesOnce) {
    m_paths.Write("remote_config.json", R"({"a": 1})");
    engine::LogCapture capture;
    FirebaseRemoteConfigBridge bridge(std::make_shared<const ParameterMap>(), true,
                                      [] { return engine::Task<bool>::FromResult(true); });
    // The capture began before this call, so the single line expected below covers Initialize and
    // both ApplyFetchedData calls: one fetch is activated once, whoever asks.
    EXPECT_TRUE(bridge.Initialize().Result());
    bridge.ApplyFetchedData().Forget();
    bridge.ApplyFetchedData().Forget();
    EXPECT_EQ(Lines(capture, "Remote data loaded and ready"), 1);
}

}  // namespace
}  // namespace Ambrix
