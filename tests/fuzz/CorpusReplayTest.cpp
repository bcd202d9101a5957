// Every seed and every input a fuzzer once found is replayed through its reader with the normal
// build: a fault found once stays a test.

#include "FuzzTargets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace reef::fuzz {
namespace {

namespace fs = std::filesystem;

// The root comes from a build-time path, so the tests run from any working directory.
fs::path CorpusRoot() { return fs::path(REEFSHOT_SOURCE_DIR) / "tests/fuzz/corpus"; }

// Folder and target names must match exactly in both directions, so renaming one means renaming
// the other; loose files beside the folders are ignored.
TEST(CorpusReplayTest, EveryTargetHasSeedsAndEveryFolderATarget) {
    std::set<std::string> folders;
    for (const auto& entry : fs::directory_iterator(CorpusRoot()))
        if (entry.is_directory()) folders.insert(entry.path().filename().string());
    for (const Target& t : Targets()) EXPECT_TRUE(folders.count(std::string(t.name))) << t.name << " has no seeds";
    for (const std::string& folder : folders) EXPECT_NE(FindTarget(folder), nullptr) << folder << " names no target";
}

TEST(CorpusReplayTest, EveryCorpusFileReadsWithoutFault) {
    for (const Target& t : Targets()) {
        const fs::path folder = CorpusRoot() / std::string(t.name);
        // Iterating a missing folder would throw; the test above already reports a target without
        // one.
        if (!fs::is_directory(folder)) continue;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (!entry.is_regular_file()) continue;
            SCOPED_TRACE(entry.path().string());
            std::ifstream in(entry.path(), std::ios::binary);
            // The extra parentheses keep this from being parsed as a function declaration. An
            // empty file gives a size of 0.
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // Documented refusals are caught inside the entries, so an exception that gets here is
            // a fault.
            EXPECT_NO_THROW(t.entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        }
    }
}

}  // namespace
}  // namespace reef::fuzz
