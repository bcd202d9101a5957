/*
 * Checks the static Settings store, which reads settings.json from the config folder that
 * Application holds. Most tests write the file and go straight to Get, which loads it on first
 * use; Load and LoadText do so explicitly and report success. Values given to Set lie over the
 * file. Both classes keep state for the whole process, so the fixture points them at its own temp
 * folder and resets them after each test.
 */
#include "engine/app/Settings.h"

#include "engine/app/AppTestSupport.h"
#include "engine/app/Application.h"
#include "engine/app/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace engine {
namespace {

// Reads in binary mode so that the comparison is byte for byte, with no newline translation. A
// file that is empty or can't be opened gives an empty string.
std::string ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is set before any Get, because the first Get is what reads the file.
        Application::ConfigurePaths(m_tmp.path());
        Settings::Reset();
    }
    void TearDown() override {
        Settings::Reset();
        Application::Reset();
    }

    test::TempFolder m_tmp;
};

// A missing file is the normal state of a fresh install: Load succeeds, nothing is logged, and Has
// stays false even after a Get supplied its default.
TEST_F(SettingsTest, MissingFileGivesDefaultsQuietly) {
    LogCapture log;
    EXPECT_TRUE(Settings::Load());
    EXPECT_EQ(Settings::Get("store_url", "https://example.org"), "https://example.org");
    EXPECT_FALSE(Settings::Has("store_url"));
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SettingsTest, TypedValuesAndWrongTypesFallBack) {
    m_tmp.Write("settings.json", R"({"ad_unit": "unit-123", "fill": 0.8, "count": 3, "muted": true,
                                     "devices": ["a", "b"]})");
    EXPECT_EQ(Settings::Get<std::string>("ad_unit", ""), "unit-123");
    EXPECT_DOUBLE_EQ(Settings::Get("fill", 0.0), 0.8);
    EXPECT_EQ(Settings::Get("count", 0), 3);
    EXPECT_TRUE(Settings::Get("muted", false));
    EXPECT_EQ(Settings::Get("devices", std::vector<std::string>{}), (std::vector<std::string>{"a", "b"}));

    LogCapture log;
    // The stored text can't be read as an int, so the caller's default 7 comes back. This and the
    // next Get each log one warning, hence the count of 2.
    EXPECT_EQ(Settings::Get("ad_unit", 7), 7);
    EXPECT_FALSE(Settings::Get("count", std::string("x")).empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "ad_unit"));
}

// Set changes the value in memory only, so the file must keep its exact bytes.
TEST_F(SettingsTest, OverridesSitAboveTheFileAndNeverReachIt) {
    const std::string file = m_tmp.Write("settings.json", R"({"fill": 0.8})");
    Settings::Set("fill", 0.25);
    EXPECT_DOUBLE_EQ(Settings::Get("fill", 0.0), 0.25);
    EXPECT_EQ(ReadAll(file), R"({"fill": 0.8})");
}

// There is no Reset or Load between the two reads: the second Get has to notice by itself that the
// folder changed and drop the value 1 it had loaded.
TEST_F(SettingsTest, FollowsTheConfigFolderWhenItChanges) {
    m_tmp.Write("settings.json", R"({"slot": 1})");
    m_tmp.Write("other/settings.json", R"({"slot": 2})");
    EXPECT_EQ(Settings::Get("slot", 0), 1);
    Application::ConfigurePaths(m_tmp / "other");
    EXPECT_EQ(Settings::Get("slot", 0), 2);
}

// The file on disk says 1 and is a valid one, so reading 2 shows that the Get did not go back to
// the file after LoadText.
TEST_F(SettingsTest, TextInPlaceOfTheFileIsWhatTheGetsRead) {
    m_tmp.Write("settings.json", R"({"slot": 1})");
    EXPECT_TRUE(Settings::LoadText(R"({"slot": 2})"));
    EXPECT_EQ(Settings::Get("slot", 0), 2);
}

struct BadFile {
    const char* name;
    std::string text;
    const char* fragment;  // what the one error line must say besides the file name
};

class MalformedSettingsTest : public SettingsTest, public ::testing::WithParamInterface<BadFile> {};

// Each bad file is tried twice, read from disk and handed over as text. Exactly one error is
// expected although two Gets follow the failed load, so the failure must be remembered and not
// retried at each read. The error names the settings file in the text case too.
TEST_P(MalformedSettingsTest, OneErrorDefaultsAndTheFileUntouched) {
    const BadFile& c = GetParam();
    const std::string file = m_tmp.Write("settings.json", c.text);
    // The file's content handed over as text reads, and fails, the same way.
    for (const bool fromText : {false, true}) {
        SCOPED_TRACE(fromText ? "from text" : "from the file");
        // Forgets the failed load of the first pass; otherwise the second would not start from a
        // clean store.
        Settings::Reset();
        LogCapture log;

        EXPECT_FALSE(fromText ? Settings::LoadText(c.text) : Settings::Load());
        EXPECT_EQ(Settings::Get("fill", 0.5), 0.5);
        EXPECT_EQ(Settings::Get("ad_unit", "none"), "none");

        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, file));
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.fragment)) << log.Entries().front().text;
        EXPECT_EQ(ReadAll(file), c.text);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, MalformedSettingsTest,
    ::testing::Values(BadFile{"TrailingComma", "{\n  \"fill\": 0.8,\n  \"ad_unit\": \"x\",\n}\n", "line 4, column 1"},
                      BadFile{"Truncated", "{\"fill\": 0.8, \"ad_unit\": \"x", "line 1"},
                      BadFile{"Empty", "", "line 1, column 0"},
                      BadFile{"NotAnObject", "[1, 2, 3]", "not an object"},
                      BadFile{"NumberTooLarge", "{\"fill\": 1e400}", "number too large"},
                      BadFile{"TooDeep", "{\"a\": " + std::string(200, '[') + std::string(200, ']') + "}", "deeper"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
