// The stand-in Remote Config: defaults, fetches from remote_config.json, activation, a file that
// does not parse, the cache, and real-time updates by polling the file.

#include "platform/firebase/FirebaseRemoteConfig.h"

#include "StandinTestSupport.h"
#include "engine/app/FakeWallClock.h"
#include "engine/app/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace engine::standin::firebase {
namespace {

using ::testing::ElementsAre;
using namespace std::chrono_literals;

// Drives the default Remote Config instance against a remote_config.json in the temporary folder.
// A fetch reads the file into a pending set, ActivateAsync makes that set the one GetValue looks
// in, and defaults answer for keys it lacks. Listeners learn of changes from polls made while
// engine frames run. The instance is shared, so the fixture resets it around each test, and a fake
// clock sets fetch times and cache age. The last test calls the static parser without a fixture.
class FirebaseRemoteConfigTest : public engine::testing::EngineTest {
protected:
    FirebaseRemoteConfigTest() { FirebaseRemoteConfig::ResetDefaultInstanceForTests(); }
    ~FirebaseRemoteConfigTest() override { FirebaseRemoteConfig::ResetDefaultInstanceForTests(); }

    FirebaseRemoteConfig& Config() { return FirebaseRemoteConfig::DefaultInstance(); }

    /// Fetches with no cache and activates.
    void FetchAndActivate() {
        // An expiration of 0ms forces a read of the file. The frame run by Step lets the fetch
        // finish before activation looks for its result.
        Config().FetchAsync(0ms).Forget();
        Step();
        Config().ActivateAsync().Forget();
    }

    /// Rewrites the file and moves its time stamp on, as a later save would.
    void Rewrite(const std::string& text) {
        m_paths.Write("remote_config.json", text);
        const auto path = FirebaseRemoteConfig::FilePath();
        // The stamp ends up 2 s past this write, so it differs from that of the plain write before
        // it even where the file system keeps coarse times.
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + 2s);
    }

    FakeWallClock m_clock;
};

TEST_F(FirebaseRemoteConfigTest, ReadsActivatedValuesOverDefaultsOverStaticOnes) {
    // The file written below leaves out flag and ratio, which must go on answering from here after
    // activation, while name and count are overridden.
    Config().SetDefaultsAsync({{"flag", true}, {"count", std::int64_t(5)}, {"ratio", 0.25}, {"name", std::string("local")}})
        .Forget();
    m_paths.Write("remote_config.json", R"({"name": "remote", "count": 7, "table": {"a": [1, 2]}})");
    Config().FetchAsync(0ms).Forget();
    Step();
    EXPECT_EQ(Config().GetValue("name").StringValue(), "local") << "fetched values count only once activated";

    EXPECT_TRUE(Config().ActivateAsync().Result());
    EXPECT_FALSE(Config().ActivateAsync().Result()) << "nothing new to activate";
    EXPECT_EQ(Config().GetValue("name").StringValue(), "remote");
    EXPECT_EQ(Config().GetValue("name").Source(), ValueSource::RemoteValue);
    EXPECT_EQ(Config().GetValue("count").LongValue(), 7);
    EXPECT_TRUE(Config().GetValue("flag").BooleanValue());
    EXPECT_EQ(Config().GetValue("flag").Source(), ValueSource::DefaultValue);
    EXPECT_DOUBLE_EQ(Config().GetValue("ratio").DoubleValue(), 0.25);
    // A nested object is handed out as compact JSON text, without the spaces it had in the file.
    EXPECT_EQ(Config().GetValue("table").StringValue(), R"({"a":[1,2]})");
    EXPECT_EQ(Config().GetValue("missing").Source(), ValueSource::StaticValue);
    // A key that is neither remote nor a default reads as 0 instead of failing.
    EXPECT_EQ(Config().GetValue("missing").LongValue(), 0);
    EXPECT_EQ(Config().Info().LastFetchStatus, FetchStatus::Success);
    EXPECT_EQ(Config().Info().FetchTime, m_clock.Now());
}

TEST_F(FirebaseRemoteConfigTest, AFileThatDoesNotParseFailsTheFetchAndKeepsTheGoodValues) {
    m_paths.Write("remote_config.json", R"({"name": "good"})");
    FetchAndActivate();
    struct Case {
        std::string text;
        const char* fragment;
    };
    const std::vector<Case> cases{
        {"{\n  \"name\": \"bad\",\n  oops\n}", "line 3, column 3"},
        {"[1, 2]", "holds a JSON array"},
        {"", "does not parse"},
        {std::string(100, '['), "nests deeper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture capture;
        m_clock.Advance(1min);
        Rewrite(c.text);
        // Activation runs after the failed fetch too, so the check of "good" below also proves
        // that the failure left nothing to activate.
        FetchAndActivate();
        EXPECT_EQ(Config().Info().LastFetchStatus, FetchStatus::Failure);
        EXPECT_EQ(Config().Info().LastFetchFailureReason, FetchFailureReason::Error);
        EXPECT_THAT(Config().Info().LastFetchFailureMessage, ::testing::HasSubstr("remote_config.json"));
        EXPECT_THAT(Config().Info().LastFetchFailureMessage, ::testing::HasSubstr(c.fragment));
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, c.fragment));
        EXPECT_EQ(Config().GetValue("name").StringValue(), "good");
    }
}

TEST_F(FirebaseRemoteConfigTest, AFetchWithinTheCacheExpirationDoesNotReadTheFile) {
    m_paths.Write("remote_config.json", R"({"a": 1})");
    Config().FetchAsync().Forget();
    Config().FetchAsync().Forget();
    // The second fetch falls within the default expiration and reads nothing. Below, one fetch
    // after the expiry and one with 0ms add a read each, which makes 3.
    EXPECT_EQ(Config().FileReads(), 1);
    m_clock.Advance(FirebaseRemoteConfig::DefaultCacheExpiration + 1s);
    Config().FetchAsync().Forget();
    Config().FetchAsync(0ms).Forget();
    EXPECT_EQ(Config().FileReads(), 3);
}

// No file is written here: the fetch must succeed with no remote keys, which leaves the default in
// place.
TEST_F(FirebaseRemoteConfigTest, AMissingFileIsAProjectWithoutParameters) {
    Config().SetDefaultsAsync({{"a", std::string("local")}}).Forget();
    FetchAndActivate();
    EXPECT_EQ(Config().Info().LastFetchStatus, FetchStatus::Success);
    EXPECT_EQ(Config().GetValue("a").StringValue(), "local");
}

TEST_F(FirebaseRemoteConfigTest, ValuesConvertByTheServiceRules) {
    struct Case {
        const char* text;
        bool asBool;
        std::int64_t asLong;
        double asDouble;
    };
    // " YES " shows that letter case and outer spaces do not matter for booleans. "1" is true but
    // "42" is not. "2.5" and "1e3" give the integer 0: the whole text must be an integer, and
    // nothing is truncated to 2.
    const std::vector<Case> cases{
        {"true", true, 0, 0.0}, {" YES ", true, 0, 0.0}, {"off", false, 0, 0.0},
        {"42", false, 42, 42.0}, {"-7", false, -7, -7.0},  {"2.5", false, 0, 2.5},
        {"1", true, 1, 1.0},     {"", false, 0, 0.0},       {"1e3", false, 0, 1000.0},
    };
    LogCapture capture;  // the non-converting reads warn
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ConfigValue value("key", c.text, ValueSource::RemoteValue);
        EXPECT_EQ(value.BooleanValue(), c.asBool);
        EXPECT_EQ(value.LongValue(), c.asLong);
        EXPECT_DOUBLE_EQ(value.DoubleValue(), c.asDouble);
    }
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "\"key\" is not an integer"));
}

TEST_F(FirebaseRemoteConfigTest, ListenersHearChangedKeysAndErrorsOfTheFile) {
    m_paths.Write("remote_config.json", R"({"a": 1, "b": 2, "c": 3})");
    std::vector<ConfigUpdateEventArgs> updates;
    auto id = Config().AddOnConfigUpdateListener([&](const ConfigUpdateEventArgs& e) { updates.push_back(e); });
    // Gives the polls a baseline: the file now equals what was fetched, so they have no difference
    // to report.
    FetchAndActivate();
    Run(3.0);
    EXPECT_TRUE(updates.empty()) << "an unchanged file is no update";

    Rewrite(R"({"a": 1, "b": 20, "d": 4})");
    Run(FirebaseRemoteConfig::RealtimePollSeconds + 0.1);
    ASSERT_EQ(updates.size(), 1u);
    // The order counts: the changed b and the new d come first, then c, which the new file no
    // longer has. The unchanged a is left out.
    EXPECT_THAT(updates[0].UpdatedKeys, ElementsAre("b", "d", "c"));
    EXPECT_FALSE(updates[0].Error.has_value());
    EXPECT_EQ(Config().GetValue("b").StringValue(), "2") << "an update is fetched, not activated";
    EXPECT_TRUE(Config().ActivateAsync().Result());
    EXPECT_EQ(Config().GetValue("b").StringValue(), "20");

    // Cut off after the colon, so the poll's read fails and the listener gets an error in place of
    // keys.
    Rewrite(R"({"a": )");
    Run(FirebaseRemoteConfig::RealtimePollSeconds + 0.1);
    ASSERT_EQ(updates.size(), 2u);
    ASSERT_TRUE(updates[1].Error.has_value());
    EXPECT_THAT(updates[1].Error->message, ::testing::HasSubstr("does not parse at line 1"));
    Run(3.0);
    EXPECT_EQ(updates.size(), 2u) << "one report per change of the file";

    // The rewrite that follows is valid and changes a, so a listener still registered would get a
    // third update.
    Config().RemoveOnConfigUpdateListener(id);
    Rewrite(R"({"a": 2})");
    Run(3.0);
    EXPECT_EQ(updates.size(), 2u);
}

TEST(FirebaseRemoteConfigParseTest, AFaultyProjectIsRefusedNamingTheFile) {
    struct Bad {
        const char* text;
        const char* says;
    };
    // 1e400 is valid JSON grammar but lies beyond the range of a double, about 1.8e308, so it
    // needs a refusal of its own.
    for (Bad c : {Bad{R"({"count": 1e400})", "number too large"}, Bad{R"({"a": [1, 2)", "does not parse"},
                  Bad{"[1]", "not an object"}}) {
        SCOPED_TRACE(c.text);
        std::string error;
        // The text is passed in directly; the path is there to be named in the message.
        EXPECT_FALSE(FirebaseRemoteConfig::ParseProject("/cfg/remote_config.json", c.text, error));
        EXPECT_NE(error.find("/cfg/remote_config.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace engine::standin::firebase
