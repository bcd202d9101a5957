// Runs the built program as a user would and checks what it prints and how it exits.

#include "RunProgram.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using apptest::Result;
using apptest::RunProgram;

// Gives each test a path of its own and clears it before and after. The folder is not created
// here, so a test starts with no data folder at all and the program has to cope with that.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test processes running side by side out of each
        // other's folders.
        dir = std::filesystem::temp_directory_path() /
              ("reefshot-cli-" + std::to_string(::getpid()) + "-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(CommandLineTest, HelpListsTheOptions) {
    Result r = RunProgram("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* option : {"--headless", "--seconds", "--scene", "--data-dir", "--seed", "--autoplay", "--report",
                               "--shot", "--lang", "--mute", "--fullscreen", "--ads", "--assets", "--dump-save",
                               "--clock", "--input", "--record"})
        EXPECT_NE(r.output.find(option), std::string::npos) << option;
}

TEST_F(CommandLineTest, UnknownOptionPrintsUsageAndFails) {
    Result r = RunProgram("--no-such-thing");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("--no-such-thing"), std::string::npos);
    EXPECT_NE(r.output.find("Usage:"), std::string::npos);
}

// Two separate processes share one folder: the first leaves a store behind, the second has to read
// it back.
TEST_F(CommandLineTest, HeadlessRunWritesAPictureAndDumpSaveReadsTheStore) {
    std::string shot = (dir / "shot.png").string();
    Result run = RunProgram("--headless --seconds 1 --data-dir " + dir.string() + " --shot " + shot);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(shot));
    // A size above 1000 bytes rules out a file that was created but left empty or nearly so.
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);

    Result dump = RunProgram("--dump-save --data-dir " + dir.string());
    EXPECT_EQ(dump.status, 0) << dump.output;
    // The output includes stderr, so a log line printed before the JSON fails this check too.
    EXPECT_EQ(dump.output.front(), '{') << dump.output;
}

TEST_F(CommandLineTest, DumpSaveOfAnEmptyFolderIsAnEmptyObjectAndCreatesNothing) {
    Result dump = RunProgram("--dump-save --data-dir " + dir.string());
    EXPECT_EQ(dump.status, 0);
    EXPECT_EQ(dump.output, "{}\n");
    // Reading must not open the store in a way that creates it.
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.sqlite"));
}

TEST_F(CommandLineTest, UnwritableShotPathFailsWithTheReason) {
    // No folder can be made under /proc, even by root, so the write fails for whichever user runs
    // the test.
    Result r = RunProgram("--headless --seconds 0.1 --data-dir " + dir.string() + " --shot /proc/nope/shot.png");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("/proc/nope/shot.png"), std::string::npos) << r.output;
}

}  // namespace

namespace {

// A copy of the shipped assets whose fish table is cut short; sprites and sounds are linked.
std::filesystem::path AssetsWithBrokenFishTable(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    const fs::path shipped = fs::path(REEFSHOT_BUILD_DIR) / "assets";
    const fs::path copy = dir / "assets";
    fs::create_directories(copy);
    // Everything but Data is only linked, which keeps the copy cheap. Data needs real files,
    // because truncating a table through a link would damage the shipped one.
    for (const auto& entry : fs::directory_iterator(shipped))
        if (entry.path().filename() != "Data") fs::create_directory_symlink(entry.path(), copy / entry.path().filename());
    fs::copy(shipped / "Data", copy / "Data", fs::copy_options::recursive);
    std::ofstream(copy / "Data" / "fish_config_v2.json", std::ios::trunc) << "{\"fish\": [1, 2,";
    return copy;
}

TEST_F(CommandLineTest, ABrokenConfigurationTableEndsTheRunWithOneLineAndSavesNothing) {
    const auto assets = AssetsWithBrokenFishTable(dir);
    const auto data = dir / "data";
    Result r = RunProgram("--headless --seconds 2 --assets " + assets.string() + " --data-dir " + data.string());
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("Data/fish_config_v2"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("line 1, column"), std::string::npos) << "the JSON error position: " << r.output;
    // Stdout and stderr arrive together, so a single newline means the error is the only line
    // printed on either.
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;

    // A second process checks the store, since the failed run could have written defaults before
    // it reached the broken table.
    Result dump = RunProgram("--dump-save --data-dir " + data.string());
    EXPECT_EQ(dump.output, "{}\n") << "nothing was written to the save store";
}

}  // namespace
