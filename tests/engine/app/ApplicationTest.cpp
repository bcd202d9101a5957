/*
 * Drives Application through its static calls: links passed to a replaceable URL opener, folders
 * worked out from environment variables or a data folder option, and the creation of those
 * folders. Application keeps its state between calls, so the fixture resets it on both sides of
 * each test and neither an opener nor a path carries over. The two parameterized suites feed one
 * test body from a table of cases, while the plain tests cover the opener's failure, the headless
 * default, the asset folder and folder creation. Path tests set the environment first, then call
 * ConfigurePaths, then read the results.
 */
#include "engine/app/Application.h"

#include "engine/app/AppTestSupport.h"
#include "engine/app/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace engine {
namespace {

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { Application::Reset(); }
    void TearDown() override { Application::Reset(); }
};

// One link with its verdict: opened is both the expected return value and the choice between the
// two sets of checks in the test body.
struct UrlCase {
    const char* url;
    bool opened;
};

class OpenUrlTest : public ApplicationTest, public ::testing::WithParamInterface<UrlCase> {};

TEST_P(OpenUrlTest, OpensOnlySafeHttpsAndMailtoLinks) {
    const UrlCase& c = GetParam();
    std::vector<std::string> handedOn;
    // The lambda holds a reference to the local handedOn, so this opener must not be called once
    // the test body has returned.
    Application::SetUrlOpener([&](const std::string& url) {
        handedOn.push_back(url);
        return true;
    });
    LogCapture log;

    EXPECT_EQ(Application::OpenURL(c.url), c.opened);

    if (c.opened) {
        // An ASSERT, since the next line indexes the vector and must not run when it is empty.
        ASSERT_EQ(handedOn.size(), 1u);
        EXPECT_EQ(handedOn[0], c.url);
        EXPECT_EQ(Application::LastOpenedUrl(), c.url);
        EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    } else {
        // A refused link has to stop before the opener: nothing is handed on, nothing is recorded
        // as last opened, and a warning is logged.
        EXPECT_TRUE(handedOn.empty());
        EXPECT_EQ(Application::LastOpenedUrl(), "");
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "refused")) << c.url;
    }
}

// The scheme is matched without regard to case, but a missing host or address, a leading space,
// and spaces, control characters or non-ASCII bytes inside the link are each refused. When adding
// bytes as \x escapes, mind that an escape swallows every hex digit after it; \xa9 ends here
// because x is not one.
INSTANTIATE_TEST_SUITE_P(
    Schemes, OpenUrlTest,
    ::testing::Values(UrlCase{"https://example.org/store?id=1", true}, UrlCase{"HTTPS://Example.org", true},
                      UrlCase{"mailto:support@example.org", true},
                      UrlCase{"mailto:support@example.org?subject=Hi%20there", true},
                      UrlCase{"http://example.org", false}, UrlCase{"file:///etc/passwd", false},
                      UrlCase{"javascript:alert(1)", false}, UrlCase{"https://a b", false},
                      UrlCase{"", false}, UrlCase{"https://", false}, UrlCase{"https:///no-host", false},
                      UrlCase{"mailto:", false}, UrlCase{" https://example.org", false},
                      UrlCase{"https://example.org/\n", false}, UrlCase{"https://exa\tmple.org", false},
                      UrlCase{"https://example.org/\x7f", false}, UrlCase{"https://\xc3\xa9xample.org", false},
                      UrlCase{"https:example.org", false}, UrlCase{"xdg-open https://example.org", false}));

// LastOpenedUrl tells what was handed to the opener, not what succeeded, so it is set even though
// OpenURL returns false.
TEST_F(ApplicationTest, OpenerRefusalIsReportedAndTheLinkRecorded) {
    Application::SetUrlOpener([](const std::string&) { return false; });
    EXPECT_FALSE(Application::OpenURL("https://example.org/a"));
    EXPECT_EQ(Application::LastOpenedUrl(), "https://example.org/a");
}

TEST_F(ApplicationTest, HeadlessDefaultOpenerStartsNoBrowser) {
    // The test main runs with SDL_VIDEODRIVER=dummy; the default opener must not reach SDL there.
    LogCapture log;
    // The headless opener counts as success, so the log line is what shows that the link was not
    // opened.
    EXPECT_TRUE(Application::OpenURL("https://example.org/headless"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "not opening https://example.org/headless"));
}

struct PathCase {
    // Becomes the test name's suffix, so it must be unique in the table and hold no spaces or
    // punctuation.
    const char* name;
    // nullopt unsets the variable, which is a different case from setting it to an empty string.
    std::optional<std::string> xdgData, xdgConfig, xdgState;
    std::optional<std::string> dataDirOption;
    std::string data, config, state;  // expected; "@cwd" stands for the current folder
};

class PathsTest : public ApplicationTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(PathsTest, FollowXdgFoldersOrTheDataDirOption) {
    const PathCase& c = GetParam();
    // Puts the old values back when the test body ends. HOME is fixed as well, because the
    // expected fallback folders lie under it.
    test::ScopedEnv env;
    env.Set("HOME", "/home/tester");
    env.Set("XDG_DATA_HOME", c.xdgData);
    env.Set("XDG_CONFIG_HOME", c.xdgConfig);
    env.Set("XDG_STATE_HOME", c.xdgState);

    Application::ConfigurePaths(c.dataDirOption);

    // The table cannot know the working folder, so the marker is replaced at run time: in /work,
    // "@cwd/saves/slot" becomes "/work/saves/slot".
    auto expand = [](std::string s) {
        if (s.rfind("@cwd", 0) == 0) s = std::filesystem::current_path().string() + s.substr(4);
        return s;
    };
    EXPECT_EQ(Application::persistentDataPath(), expand(c.data));
    EXPECT_EQ(Application::configPath(), expand(c.config));
    EXPECT_EQ(Application::statePath(), expand(c.state));
}

// An empty or relative XDG value counts as unset, a trailing slash is dropped, and the data folder
// option replaces all three folders at once, without adding the reefshot subfolder.
INSTANTIATE_TEST_SUITE_P(
    Folders, PathsTest,
    ::testing::Values(
        PathCase{"XdgSet", "/x/data", "/x/config", "/x/state", std::nullopt, "/x/data/reefshot", "/x/config/reefshot",
                 "/x/state/reefshot"},
        PathCase{"XdgUnset", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                 "/home/tester/.local/share/reefshot", "/home/tester/.config/reefshot",
                 "/home/tester/.local/state/reefshot"},
        PathCase{"XdgEmptyOrRelativeIgnored", "", "relative/config", "/x/state/", std::nullopt,
                 "/home/tester/.local/share/reefshot", "/home/tester/.config/reefshot", "/x/state/reefshot"},
        PathCase{"DataDirWins", "/x/data", "/x/config", "/x/state", "/tmp/play", "/tmp/play", "/tmp/play",
                 "/tmp/play"},
        PathCase{"RelativeDataDirMadeAbsolute", std::nullopt, std::nullopt, std::nullopt, "saves/./slot/", "@cwd/saves/slot",
                 "@cwd/saves/slot", "@cwd/saves/slot"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApplicationTest, AssetsBesideTheExecutableUnlessOverridden) {
    Application::ConfigurePaths();
    // Linux exposes the running program as this link, so the expected folder does not depend on
    // where the test was started.
    auto exeFolder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    EXPECT_EQ(Application::assetsPath(), (exeFolder / "assets").string());

    Application::ConfigurePaths(std::nullopt, "/opt/reefshot/assets/");
    EXPECT_EQ(Application::assetsPath(), "/opt/reefshot/assets");
}

TEST_F(ApplicationTest, CreatePathFoldersMakesTheDataFolder) {
    // Declared first so that the folders made below are deleted with it.
    test::TempFolder tmp;
    Application::ConfigurePaths(tmp / "nested/data");
    EXPECT_FALSE(std::filesystem::exists(tmp / "nested/data"));  // resolving alone creates nothing
    EXPECT_TRUE(Application::CreatePathFolders());
    EXPECT_TRUE(std::filesystem::is_directory(tmp / "nested/data"));
}

}  // namespace
}  // namespace engine
