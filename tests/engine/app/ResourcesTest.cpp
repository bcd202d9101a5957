/*
 * Checks how Resources turns an asset path into a file under the assets folder, and what each
 * entry point does when it can't. LoadText returns an empty optional and logs, RequireText throws
 * MissingAssetError, Exists answers false and FullPath gives no path. The fixture points
 * Application at a temp folder before each test and resets it afterwards, since those paths are
 * shared static state.
 */
#include "engine/app/Resources.h"

#include "engine/app/AppTestSupport.h"
#include "engine/app/Application.h"
#include "engine/app/Log.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// An assets folder inside a temp folder that also holds a file just outside it, so that a path
// escaping the assets folder would find something if it were not refused.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_tmp.Write("assets/Data/fish_config_v2.json", R"({"fish": []})");
        m_tmp.Write("assets/Data/readme.txt", "plain text");
        m_tmp.Write("assets/Data/v1.2/table.json", "[1, 2]");
        // The name ends in .json so that "../secret" would also reach it once the implied suffix
        // is added.
        m_tmp.Write("secret.json", "outside");
        Application::ConfigurePaths(m_tmp / "data", m_tmp / "assets");
    }
    void TearDown() override { Application::Reset(); }

    test::TempFolder m_tmp;
};

// The extension is looked for in the last part of the path alone: the dot in the folder v1.2 does
// not count, so "Data/v1.2/table" still becomes table.json. A name that has an extension, such as
// readme.txt, is used as it stands.
TEST_F(ResourcesTest, JsonSuffixIsImpliedOnlyWhenTheNameHasNoExtension) {
    struct Case {
        const char* path;
        const char* text;
    };
    for (const Case& c : {Case{"Data/fish_config_v2", R"({"fish": []})"},
                          Case{"Data/fish_config_v2.json", R"({"fish": []})"},
                          Case{"Data/readme.txt", "plain text"},
                          Case{"Data/v1.2/table", "[1, 2]"}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Resources::LoadText(c.path), std::optional<std::string>(c.text));
        EXPECT_EQ(Resources::RequireText(c.path), c.text);
        EXPECT_TRUE(Resources::Exists(c.path));
    }
}

TEST_F(ResourcesTest, MissingAssetNamesTheFullFile) {
    // The expected name includes the implied .json, so the message shows the file that was really
    // looked for and not just the path the caller gave.
    const std::string full = m_tmp / "assets/Data/no_such_table.json";
    {
        LogCapture log;
        EXPECT_EQ(Resources::LoadText("Data/no_such_table"), std::nullopt);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, full));
    }
    EXPECT_FALSE(Resources::Exists("Data/no_such_table"));
    try {
        Resources::RequireText("Data/no_such_table");
        // Reached only when nothing was thrown; without it the test would pass if RequireText
        // returned quietly.
        FAIL() << "RequireText returned for a missing asset";
    } catch (const MissingAssetError& e) {
        EXPECT_NE(std::string(e.what()).find(full), std::string::npos) << e.what();
    }
}

// A refused path is logged as an error, while a merely missing asset is a warning. Both ways out
// are covered, climbing with ".." and absolute paths, also when the file exists. "Data/.." stays
// inside but names the assets folder itself, and is refused like the empty path.
TEST_F(ResourcesTest, PathsLeavingTheAssetsFolderAreRefused) {
    const std::string absoluteOutside = m_tmp / "secret.json";
    for (const std::string& path : {std::string("../secret"), std::string("../secret.json"),
                                    std::string("Data/../../secret"), std::string("/etc/hostname"), absoluteOutside,
                                    std::string("Data/.."), std::string()}) {
        SCOPED_TRACE(path);
        LogCapture log;
        EXPECT_EQ(Resources::LoadText(path), std::nullopt);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "refused the asset path"));
        EXPECT_FALSE(Resources::Exists(path));
        EXPECT_EQ(Resources::FullPath(path), std::nullopt);
        EXPECT_THROW(Resources::RequireText(path), MissingAssetError);
    }
}

}  // namespace
}  // namespace engine
