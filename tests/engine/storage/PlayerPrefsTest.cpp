/*
 * Exercises the static PlayerPrefs calls, which all work on one store shared by the whole process,
 * so the fixture closes it before and after each test. The first two tests write through one Open
 * and check what a later Open of the same path reads back. The others cover calls with no file
 * behind them: before Open, after OpenInMemory and after an Open that failed.
 */
#include "engine/storage/PlayerPrefs.h"

#include "engine/app/AppTestSupport.h"
#include "engine/app/Log.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace engine {
namespace {

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::Close(); }
    void TearDown() override { PlayerPrefs::Close(); }

    test::TempFolder m_tmp;
};

TEST_F(PlayerPrefsTest, ValuesSurviveCloseAndReopen) {
    const std::string file = m_tmp / "prefs.sqlite";
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_TRUE(PlayerPrefs::IsPersistent());
    EXPECT_EQ(PlayerPrefs::Path(), file);
    PlayerPrefs::SetInt("current_gold", 500);
    PlayerPrefs::SetFloat("music", 0.75f);
    ASSERT_TRUE(PlayerPrefs::Save());
    // Set after the Save, so only Close can carry it to the file.
    PlayerPrefs::SetString("name", "Reef");
    PlayerPrefs::Close();

    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_EQ(PlayerPrefs::GetInt("current_gold"), 500);
    EXPECT_EQ(PlayerPrefs::GetFloat("music"), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Reef");
    // The key holds an int, so a string read gives the caller's default instead of turning 500
    // into text.
    EXPECT_EQ(PlayerPrefs::GetString("current_gold", "wrong kind"), "wrong kind");
    PlayerPrefs::DeleteKey("name");
    EXPECT_FALSE(PlayerPrefs::HasKey("name"));
    EXPECT_EQ(PlayerPrefs::All().size(), 2u);
}

TEST_F(PlayerPrefsTest, OpeningAnotherFileCommitsTheFirst) {
    ASSERT_TRUE(PlayerPrefs::Open(m_tmp / "a.sqlite"));
    PlayerPrefs::SetInt("slot", 1);
    // No Save or Close comes before this, so Open itself must commit slot to a.sqlite before it
    // switches files.
    ASSERT_TRUE(PlayerPrefs::Open(m_tmp / "b.sqlite"));
    EXPECT_FALSE(PlayerPrefs::HasKey("slot"));
    ASSERT_TRUE(PlayerPrefs::Open(m_tmp / "a.sqlite"));
    EXPECT_EQ(PlayerPrefs::GetInt("slot"), 1);
}

TEST_F(PlayerPrefsTest, UseBeforeOpenWorksInMemoryWithOneWarning) {
    LogCapture log;
    PlayerPrefs::SetInt("tutorial_state", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("tutorial_state"), 3);
    PlayerPrefs::Save();
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    EXPECT_FALSE(PlayerPrefs::IsPersistent());
    // The set, the get and the Save all ran before an Open, yet together they may log one warning
    // only.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "before PlayerPrefs::Open"));
}

TEST_F(PlayerPrefsTest, OpenInMemoryIsQuiet) {
    LogCapture log;
    PlayerPrefs::OpenInMemory();
    PlayerPrefs::SetString("k", "v");
    EXPECT_EQ(PlayerPrefs::GetString("k"), "v");
    EXPECT_TRUE(PlayerPrefs::IsOpen());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(PlayerPrefsTest, AnUnopenableFileLeavesTheRunOnAMemoryStore) {
    const std::string folder = m_tmp / "taken";
    // A folder at the path makes the open fail.
    std::filesystem::create_directories(folder);
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::Open(folder));
    EXPECT_FALSE(PlayerPrefs::IsPersistent());
    PlayerPrefs::SetInt("gold", 7);
    EXPECT_EQ(PlayerPrefs::GetInt("gold"), 7);
    EXPECT_TRUE(log.Contains(LogLevel::Error, folder));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

}  // namespace
}  // namespace engine
