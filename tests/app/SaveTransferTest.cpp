// A save taken out with --export-save and brought back with --import-save: a played save comes
// back exactly, and a damaged or foreign file is refused at its first bad key with nothing changed.

#include "RunProgram.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;
using apptest::RunProgram;

// Each test works in one temporary folder that holds several data folders side by side, named by
// the strings passed to Data, Dump and Play, along with the save files that pass between them.
class SaveTransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("reefshot-savetransfer-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        // Created up front because Write opens its file directly in this folder, and a stream does
        // not make missing folders.
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Data(const std::string& name) const { return (dir / name).string(); }
    std::string Dump(const std::string& data) const { return RunProgram("--dump-save --data-dir " + Data(data)).output; }
    /// A save made by a minute of the bot's play.
    void Play(const std::string& data) const {
        // A failed ASSERT returns from Play only; the calling test is marked as failed but carries
        // on with its next line.
        ASSERT_EQ(RunProgram("--headless --mute --autoplay --scene Scenes/MainGame --seconds 60 --data-dir " + Data(data) +
                             " >/dev/null 2>&1")
                      .status,
                  0);
    }
    std::string Write(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is handed to another process.
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }

    fs::path dir;
};

TEST_F(SaveTransferTest, AnExportedSaveImportsToTheSameSave) {
    Play("played");
    const std::string file = Data("save.json");
    ASSERT_EQ(RunProgram("--export-save " + file + " --data-dir " + Data("played")).status, 0);
    // Compared as parsed JSON, so the export may differ from the dump in layout but not in keys or
    // values.
    EXPECT_EQ(nlohmann::json::parse(std::ifstream(file)), nlohmann::json::parse(Dump("played")));
    // Into a fresh folder and over a different save alike.
    Play("other");
    // "fresh" does not exist yet, while "other" already holds a played save, so a value that the
    // import failed to replace would show up in the dump.
    for (const std::string target : {"fresh", "other"}) {
        SCOPED_TRACE(target);
        const apptest::Result r = RunProgram("--import-save " + file + " --data-dir " + Data(target));
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(Dump(target), Dump("played"));
    }
}

TEST_F(SaveTransferTest, ABadFileIsRefusedAtItsFirstBadKeyAndChangesNothing) {
    Play("played");
    const std::string good = Data("good.json");
    ASSERT_EQ(RunProgram("--export-save " + good + " --data-dir " + Data("played")).status, 0);
    std::ifstream in(good);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Makes a damaged copy of the good export by changing the first match only. When the pattern
    // matches nothing the text comes back unchanged, which the loop below reports as a failure.
    auto replaced = [&text](const std::string& pattern, const std::string& by) {
        return std::regex_replace(text, std::regex(pattern), by, std::regex_constants::format_first_only);
    };
    struct Case {
        std::string name;
        std::string content;
        std::string message;
    };
    // Each message is a fragment that the output must contain. The number cases climb through the
    // limits: 99999999999 is past 32 bits, 18446744073709551615 is the largest unsigned 64-bit
    // value and so past a signed one, 1e300 fits a double but not a float, and 1e400 fits neither,
    // so it is refused as unreadable without naming a key.
    const Case cases[] = {
        {"not json", "{\"CurrentGold\": 5,", "not a save file"},
        {"not an object", "[1, 2]", "not a save file"},
        {"unknown key", replaced("\\{", "{\n  \"Cheat\": 1,"), "key \"Cheat\": no save holds this key"},
        {"wrong kind", replaced("\"CurrentGold\": [0-9]+", "\"CurrentGold\": \"lots\""), "key \"CurrentGold\": should be a whole number"},
        {"fraction in a count", replaced("\"CurrentBomb\": [0-9]+", "\"CurrentBomb\": 2.5"), "key \"CurrentBomb\": should be a whole number"},
        {"out of range", replaced("\"WeaponIndex\": [0-9]+", "\"WeaponIndex\": 12"), "key \"WeaponIndex\": 12 is outside 0 to 9"},
        {"negative gold", replaced("\"CurrentGold\": [0-9]+", "\"CurrentGold\": -1"), "key \"CurrentGold\": -1 is outside"},
        {"bad flag", replaced("\"IsNoAd\": \"(True|False)\"", "\"IsNoAd\": \"yes\""), "key \"IsNoAd\": should be \"True\" or \"False\""},
        {"bad date", replaced("\"LastOnlineDate\": \"[^\"]*\"", "\"LastOnlineDate\": \"2027-02-30T10:00:00\""), "key \"LastOnlineDate\": should be a date"},
        {"bad language", replaced("\"StoredLanguageCode\": \"[a-z]*\"", "\"StoredLanguageCode\": \"klingon\""), "key \"StoredLanguageCode\""},
        {"nested", replaced("\"CurrentShell\": [0-9]+", "\"CurrentShell\": {\"a\": [1]}"), "key \"CurrentShell\": should be a single value"},
        {"too big a number", replaced("\"CurrentShell\": [0-9]+", "\"CurrentShell\": 99999999999"), "key \"CurrentShell\": 99999999999 does not fit"},
        {"past a signed 64-bit number", replaced("\"CurrentShell\": [0-9]+", "\"CurrentShell\": 18446744073709551615"), "key \"CurrentShell\": 18446744073709551615 does not fit"},
        {"beyond a float", replaced("\"CurrentGold\": [0-9]+", "\"CurrentGold\": 1e300"), "key \"CurrentGold\": 1e+300 is out of range"},
        {"beyond a double", replaced("\"CurrentGold\": [0-9]+", "\"CurrentGold\": 1e400"), "not a save file (a number too large to read)"},
        // Two bad keys: the first in the file is named.
        {"first of two", replaced("\"AncientFishTotal\": [0-9]+", "\"AncientFishTotal\": -3") , "key \"AncientFishTotal\""},
    };
    // Taken once, before the first case. All cases import into this same store, so even a partial
    // write by one of them shows in the comparison that follows it.
    const std::string before = Dump("played");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Guards the test itself: with a pattern that no longer matches, the good save would be
        // imported and the case would prove nothing.
        ASSERT_NE(c.content, text) << "the case changes nothing";
        std::string content = c.content;
        // Adds the second bad value, since one call of replaced changes only one place. The file
        // then holds -3 for AncientFishTotal and 99 for gun0power, and the message must name the
        // former.
        if (c.name == "first of two") content = std::regex_replace(content, std::regex("\"gun0power\": [0-9]+"), "\"gun0power\": 99");
        const std::string file = Write("bad.json", content);
        const apptest::Result r = RunProgram("--import-save " + file + " --data-dir " + Data("played"));
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("nothing was changed"), std::string::npos) << r.output;
        EXPECT_EQ(Dump("played"), before);
    }
    // A path with no file behind it must fail as well, and leave the store as it was.
    EXPECT_NE(RunProgram("--import-save " + Data("missing.json") + " --data-dir " + Data("played")).status, 0);
    EXPECT_EQ(Dump("played"), before);
}

}  // namespace
