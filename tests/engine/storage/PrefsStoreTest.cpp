/*
 * Checks a key-value store kept in an SQLite file, mostly by writing through one PrefsStore and
 * reading the same path through another, so that the file is compared and not the first store's
 * memory. Changes stay pending until Save or closing commits them. The damage and lock tests first
 * build a file with WriteRealStore, RawSql or plain bytes, then open it and check the outcome: a
 * bad file is moved aside and its readable rows salvaged, while one that cannot be opened is
 * refused and left where it is. Read-only opening has its own tests, since it must change nothing
 * in the folder.
 */
#include "engine/storage/PrefsStore.h"

#include "engine/app/AppTestSupport.h"
#include "engine/app/FakeWallClock.h"
#include "engine/app/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Binary mode and copying the whole stream buffer keep NULs and line ends as they are, so results
// can be compared byte for byte. A missing file gives an empty string, not an error.
std::string ReadBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Runs SQL on a file directly, as another program (or a damaged disk) might have left it.
// With `leaveWal` the connection closes without folding its WAL into the file, as after a crash.
void RawSql(const std::string& file, const char* sql, bool leaveWal = false) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // SQLite normally folds the WAL into the main file and deletes it when the last connection
    // closes. With this flag a row just inserted into a WAL-mode file stays in the -wal file
    // alone.
    if (leaveWal) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    char* error = nullptr;
    // SQLite allocates the message only on failure, so error may still be null here. The message
    // must go back through sqlite3_free, which accepts null.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// The marker may stand anywhere in the name, so companions such as a moved -wal are listed too. A
// directory iterator promises no order; sorting lets callers index the result.
std::vector<std::string> DamagedFiles(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".damaged-") != std::string::npos)
            found.push_back(entry.path().string());
    std::sort(found.begin(), found.end());
    return found;
}

// Equal kind and, for floats, equal bits (so -0 and 0 differ and inf survives).
::testing::AssertionResult SameValue(const PrefValue& expected, const PrefValue& actual) {
    // The kinds are compared first because std::get<float>(actual) would throw if actual held
    // another kind. A plain == on the floats would accept 0 for -0.
    bool same = expected.index() == actual.index() &&
                (std::holds_alternative<float>(expected)
                     ? std::bit_cast<uint32_t>(std::get<float>(expected)) == std::bit_cast<uint32_t>(std::get<float>(actual))
                     : expected == actual);
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "kind " << actual.index() << " instead of kind " << expected.index()
                                         << ", or another value";
}

class PrefsStoreTest : public ::testing::Test {
protected:
    // The saves folder is not created here, so a test that opens this path straight away also
    // relies on Open to create it.
    std::string File() const { return m_tmp / "saves/prefs.sqlite"; }
    std::string Folder() const { return m_tmp / "saves"; }

    test::TempFolder m_tmp;
};

// Keys come from game code and remote data; values span each kind's edges.
const std::vector<std::pair<std::string, PrefValue>>& Samples() {
    // The s suffix keeps embedded NULs: as a plain literal, "a\0b" would end after the a. The keys
    // with quotes and SQL in them would break a store that pasted keys into its statements, and
    // the empty key must work like any other.
    static const std::vector<std::pair<std::string, PrefValue>> samples = {
        {"current_gold", 1250},
        {"int_min", INT_MIN},
        {"int_max", INT_MAX},
        {"ratio", 0.1f},
        {"negative_zero", -0.0f},
        {"largest", FLT_MAX},
        {"tiny", FLT_TRUE_MIN},
        {"infinite", INFINITY},
        {"empty_text", ""s},
        {"player_name", "Ngư Phủ 🐟"s},
        {"with_nul", "a\0b"s},
        {"long_text", std::string(100000, 'x')},
        {"it's \"quoted\"", 1},
        {"'); DROP TABLE prefs; --", "still here"s},
        {"ключ/鍵/مفتاح", 2.5f},
        {"", "empty key"s},
        {"nul\0key"s, 3},
    };
    return samples;
}

TEST_F(PrefsStoreTest, EveryKindRoundTripsThroughTheFile) {
    {
        PrefsStore store;
        ASSERT_TRUE(store.Open(File()));
        for (const auto& [key, value] : Samples()) {
            // The kind held by the variant picks the setter, so each sample goes in through the
            // typed call that game code would use. Writing &k = key gives the lambda an ordinary
            // reference, since not every compiler lets it capture a structured binding directly.
            std::visit(
                [&, &k = key](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, int>) store.SetInt(k, v);
                    else if constexpr (std::is_same_v<T, float>) store.SetFloat(k, v);
                    else store.SetString(k, v);
                },
                value);
        }
        ASSERT_TRUE(store.Save());
    }
    PrefsStore reopened;
    ASSERT_TRUE(reopened.Open(File()));
    auto all = reopened.All();
    // Equal sizes together with a lookup of each sample rule out extra rows as well as lost ones.
    ASSERT_EQ(all.size(), Samples().size());
    for (const auto& [key, value] : Samples()) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(reopened.HasKey(key));
        EXPECT_TRUE(SameValue(value, all.at(key)));
    }
    EXPECT_EQ(reopened.GetString("with_nul"), "a\0b"s);
    EXPECT_EQ(reopened.GetInt("nul\0key"s), 3);
    // If the key had been cut at its NUL, it would be found under this shorter name.
    EXPECT_FALSE(reopened.HasKey("nul"));
}

TEST_F(PrefsStoreTest, ReadingAnotherKindGivesTheDefault) {
    PrefsStore store;
    ASSERT_TRUE(store.OpenInMemory());
    store.SetInt("i", 5);
    store.SetFloat("f", 2.5f);
    store.SetString("s", "text");
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
    };
    // Each row reads one key as all three kinds, and only the matching read may return the stored
    // value. For "f", GetInt gives its default -7, not 2.5 cut down to 2.
    for (const Case& c : {Case{"i", 5, -1.f, "d"}, Case{"f", -7, 2.5f, "d"}, Case{"s", -7, -1.f, "text"},
                          Case{"absent", -7, -1.f, "d"}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.GetInt(c.key, -7), c.asInt);
        EXPECT_EQ(store.GetFloat(c.key, -1.f), c.asFloat);
        EXPECT_EQ(store.GetString(c.key, "d"), c.asString);
    }
    EXPECT_EQ(store.GetInt("absent"), 0);
    EXPECT_EQ(store.GetString("absent"), "");
}

TEST_F(PrefsStoreTest, AKeyChangesKindAndTheNewKindIsStored) {
    {
        PrefsStore store;
        ASSERT_TRUE(store.Open(File()));
        store.SetInt("slot", 1);
        store.Save();
        // The int is already saved, so the string has to replace a row in the file and not just a
        // pending value. No Save follows: the destructor commits it at the end of the block.
        store.SetString("slot", "one");
    }
    PrefsStore store;
    ASSERT_TRUE(store.Open(File()));
    EXPECT_EQ(store.GetInt("slot", -1), -1);
    EXPECT_EQ(store.GetString("slot"), "one");
}

TEST_F(PrefsStoreTest, DeletionsPersistAndCloseCommits) {
    {
        PrefsStore store;
        ASSERT_TRUE(store.Open(File()));
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetInt("c", 3);
        store.Save();
        store.DeleteKey("b");
        // Deleting an absent key must leave the others alone; Keys still lists exactly a and c.
        store.DeleteKey("never-there");
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_EQ(store.Keys(), (std::vector<std::string>{"a", "c"}));
        store.Close();  // no Save: closing keeps the values, as a normal quit does
    }
    {
        PrefsStore store;
        ASSERT_TRUE(store.Open(File()));
        EXPECT_EQ(store.Keys(), (std::vector<std::string>{"a", "c"}));
        // This is not saved explicitly either. The end of the block commits the empty state that
        // the third store then reads.
        store.DeleteAll();
        EXPECT_TRUE(store.Keys().empty());
    }
    PrefsStore store;
    ASSERT_TRUE(store.Open(File()));
    EXPECT_TRUE(store.Keys().empty());
}

TEST_F(PrefsStoreTest, AnotherReaderSeesOnlySavedValues) {
    PrefsStore game;
    ASSERT_TRUE(game.Open(File()));
    game.SetInt("gold", 100);
    ASSERT_TRUE(game.Save());
    game.SetInt("gold", 250);
    game.SetInt("gems", 3);
    EXPECT_TRUE(game.HasUnsavedChanges());

    {
        PrefsStore dump;  // like --dump-save while the game runs
        // A second connection opens while the first still has pending changes. It must succeed and
        // see the saved 100, not the pending 250.
        ASSERT_TRUE(dump.Open(File()));
        EXPECT_EQ(dump.GetInt("gold"), 100);
        EXPECT_FALSE(dump.HasKey("gems"));
    }
    ASSERT_TRUE(game.Save());
    EXPECT_FALSE(game.HasUnsavedChanges());
    // Opened after the Save, so the same file now gives 250 and has the new gems key.
    PrefsStore dump;
    ASSERT_TRUE(dump.Open(File()));
    EXPECT_EQ(dump.GetInt("gold"), 250);
    EXPECT_EQ(dump.GetInt("gems"), 3);
}

// Changes between save points reach the file together at Save; whatever order they came in,
// the file then holds exactly the last state, and before Save exactly the saved one.
TEST_F(PrefsStoreTest, ChangesBetweenSavesLandAsTheirLastState) {
    using Prefs = std::map<std::string, PrefValue>;
    struct Case {
        const char* name;
        std::function<void(PrefsStore&)> changes;
        // The whole content after the changes, not just the difference, so an untouched b is
        // listed wherever it survives.
        Prefs expected;
    };
    const Prefs base = {{"a", 0}, {"b", 0}};
    // The order of calls inside a case matters: a set followed by a delete leaves no a, while a
    // delete followed by a set leaves it as text. The last case ends on the saved value, so the
    // file must come out equal to base.
    const Case cases[] = {
        {"one key set again and again", [](PrefsStore& s) { for (int i = 1; i <= 50; ++i) s.SetInt("a", i); },
         {{"a", 50}, {"b", 0}}},
        {"set then deleted", [](PrefsStore& s) { s.SetInt("a", 9); s.DeleteKey("a"); }, {{"b", 0}}},
        {"deleted then set as another kind", [](PrefsStore& s) { s.DeleteKey("a"); s.SetString("a", "text"); },
         {{"a", "text"s}, {"b", 0}}},
        {"all deleted, then one set", [](PrefsStore& s) { s.DeleteAll(); s.SetFloat("c", 0.5f); }, {{"c", 0.5f}}},
        {"set, then all deleted", [](PrefsStore& s) { s.SetInt("c", 1); s.DeleteAll(); }, {}},
        {"set back to the saved value", [](PrefsStore& s) { s.SetInt("a", 4); s.SetInt("a", 0); }, base},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's file and its companions, so that each case starts empty. The
        // earlier stores are already closed, because they live inside the loop body.
        fs::remove_all(Folder());
        PrefsStore game;
        ASSERT_TRUE(game.Open(File()));
        for (const auto& [key, value] : base) game.SetInt(key, std::get<int>(value));
        ASSERT_TRUE(game.Save());
        c.changes(game);
        EXPECT_EQ(game.All(), c.expected) << "the game reads its own changes at once";
        {
            // The inner scope closes this reader before the game saves again.
            PrefsStore reader;
            ASSERT_TRUE(reader.Open(File()));
            EXPECT_EQ(reader.All(), base) << "nothing reaches the file before the save point";
        }
        ASSERT_TRUE(game.Save());
        EXPECT_FALSE(game.HasUnsavedChanges());
        PrefsStore reader;
        ASSERT_TRUE(reader.Open(File()));
        EXPECT_EQ(reader.All(), c.expected);
    }
}

TEST_F(PrefsStoreTest, KilledProcessComesBackWithTheLastSavedState) {
    // fork copies the stdio buffers, so they are emptied first to keep pending output from
    // existing in both processes.
    fflush(nullptr);
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The child must not report through gtest; its exit code tells the parent how far it got.
        PrefsStore store;
        if (!store.Open(File())) _exit(2);
        store.SetInt("gold", 100);
        store.SetString("name", "first");
        store.SetFloat("level", 1.5f);
        if (!store.Save()) _exit(3);
        // From here on the child changes values that are already saved. The parent must find none
        // of this, neither the new values nor the deletion.
        store.SetInt("gold", 999);
        store.SetString("name", "second");
        store.DeleteKey("level");
        // Enough unsaved data to spill pages into the WAL before the end: they must not count.
        for (int i = 0; i < 4000; ++i) store.SetString("unsaved_" + std::to_string(i), std::string(1000, 'u'));
        _exit(0);  // killed: no Save, no Close, no destructors
    }
    int status = 0;
    // Waiting for the child ensures that it has ended and its file handles are closed before the
    // parent opens the same store.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Code 0 means the child got through both phases; 2 would mean that its open failed and 3 that
    // its save did.
    ASSERT_EQ(WEXITSTATUS(status), 0);

    LogCapture log;
    PrefsStore store;
    ASSERT_TRUE(store.Open(File()));
    // Coming back after a kill is ordinary recovery, so the file may be neither moved aside nor
    // reported as an error.
    EXPECT_EQ(store.MovedAsidePath(), "");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // The 4000 unsaved keys are gone and level is back, since its deletion was never committed.
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"gold", "level", "name"}));
    EXPECT_EQ(store.GetInt("gold"), 100);
    EXPECT_EQ(store.GetString("name"), "first");
    EXPECT_EQ(store.GetFloat("level"), 1.5f);
}

struct Damage {
    // Becomes part of the generated test name, so it must be unique and use only letters, digits
    // and underscores.
    const char* name;
    // Must leave something at the given path, creating the folder if needed, because the test
    // reads the file's bytes before it opens the store.
    std::function<void(const std::string& file)> make;
    bool salvageable = false;  // some of its rows can still be read
};

// What WriteRealStore (and the late WAL row) put at `key`.
PrefValue WrittenValue(const std::string& key) {
    if (key == "late") return 1;
    if (key == "zey_150") return WrittenValue("key_150");  // the garbled key keeps its value
    // A key that was never written maps to a text that was never stored, so a row invented by the
    // salvage fails the comparison.
    if (key.rfind("key_", 0) != 0) return "not written"s;
    const int i = std::stoi(key.substr(4));
    // For key_150, 150 % 26 is 20, which gives 'u' repeated 200 times.
    return std::string(200, static_cast<char>('a' + i % 26));
}

void WriteGarbage(const std::string& file) {
    fs::create_directories(fs::path(file).parent_path());
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < 200; ++i) out << "this is not a database, line " << i << "\n";
    // The companion is garbage too. The test expects it to travel with the main file, unchanged,
    // under the new name.
    std::ofstream(file + "-wal", std::ios::binary) << "stale journal bytes";
}

// 300 values of 200 characters make about 60,000 bytes, enough to fill many database pages.
// Callers edit or cut the file straight afterwards, so the store must be closed by the time this
// returns.
void WriteRealStore(const std::string& file) {
    PrefsStore store;
    ASSERT_TRUE(store.Open(file));
    for (int i = 0; i < 300; ++i) store.SetString("key_" + std::to_string(i), std::string(200, 'a' + i % 26));
    store.Close();
}

// Takes its paths from PrefsStoreTest and runs once for each Damage in the list below.
class DamagedStoreTest : public PrefsStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreTest, IsMovedAsideReportedOnceAndAFreshStoreStarts) {
    GetParam().make(File());
    // The bytes are read before Open, which may move or rewrite both the file and its WAL.
    const std::string originalBytes = ReadBytes(File());
    const bool hadWal = fs::exists(File() + "-wal");
    const std::string originalWal = hadWal ? ReadBytes(File() + "-wal") : "";

    LogCapture log;
    PrefsStore store;
    // Open succeeds although the file was bad: the caller gets a working store at the same path.
    ASSERT_TRUE(store.Open(File()));

    const std::string aside = store.MovedAsidePath();
    // The name ends in eight and six digits. The closing $ also rules out a counter such as -2,
    // since no earlier copy exists that could claim the same name.
    EXPECT_TRUE(std::regex_search(aside, std::regex(R"(/prefs\.sqlite\.damaged-\d{8}-\d{6}$)"))) << aside;
    // Byte for byte as found (compared as booleans: the contents are not worth printing).
    EXPECT_TRUE(ReadBytes(aside) == originalBytes);
    // Without a WAL to begin with there is nothing to compare, and !hadWal passes at once.
    EXPECT_TRUE(!hadWal || ReadBytes(aside + "-wal") == originalWal);
    // With one error in total, both checks below look at the same message, so it has to name the
    // original path and the new one.
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, File() + " was damaged"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, aside));

    // Whatever was readable came across unchanged; nothing was made up.
    EXPECT_EQ(static_cast<int>(store.Keys().size()), store.SalvagedCount());
    for (const auto& [key, value] : store.All()) EXPECT_TRUE(SameValue(WrittenValue(key), value)) << key;
    // A case not marked salvageable must bring over no row at all. That covers the halved file
    // without a WAL and the databases with another version or table, even where their rows could
    // be read.
    if (GetParam().salvageable) EXPECT_GT(store.SalvagedCount(), 0);
    else EXPECT_EQ(store.SalvagedCount(), 0);
    store.SetInt("fresh", 1);
    store.Close();
    PrefsStore reopened;
    ASSERT_TRUE(reopened.Open(File()));
    // The replacement is a sound store, so opening it again must not report or move anything.
    EXPECT_EQ(reopened.MovedAsidePath(), "");
    EXPECT_EQ(reopened.GetInt("fresh"), 1);
    // Only the damaged file and its companions were moved; nothing else was renamed.
    for (const std::string& moved : DamagedFiles(Folder()))
        EXPECT_TRUE(moved == aside || moved == aside + "-wal" || moved == aside + "-shm") << moved;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedStoreTest,
    ::testing::Values(Damage{"Garbage", WriteGarbage},
                      Damage{"TruncatedDatabase",
                             [](const std::string& file) {
                                 WriteRealStore(file);
                                 // The header at the start survives the cut, so the file still
                                 // looks like SQLite and only its later pages are missing.
                                 fs::resize_file(file, fs::file_size(file) / 2);
                             }},
                      Damage{"KeyGarbledInPlace",
                             // Passes the quick check: the key then reads as absent.
                             [](const std::string& file) {
                                 WriteRealStore(file);
                                 std::string bytes = ReadBytes(file);
                                 const size_t at = bytes.find("key_150");
                                 ASSERT_NE(at, std::string::npos);
                                 // Changing one letter moves no other byte, so every offset in the
                                 // file still holds. WrittenValue maps the resulting zey_150 back
                                 // to the value of key_150.
                                 bytes[at] = 'z';
                                 std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
                             },
                             true},
                      Damage{"TruncatedWithCommittedWal",
                             [](const std::string& file) {
                                 WriteRealStore(file);
                                 // The last argument keeps this committed row in the -wal file, so
                                 // halving the main file cannot remove it and there is something
                                 // left to salvage.
                                 RawSql(file, "INSERT INTO prefs VALUES ('late', 'int', 1)", true);
                                 ASSERT_TRUE(fs::exists(file + "-wal"));
                                 fs::resize_file(file, fs::file_size(file) / 2);
                             },
                             true},
                      Damage{"FutureSchema",
                             [](const std::string& file) {
                                 WriteRealStore(file);
                                 // The rows are intact, but the version is not one the store
                                 // accepts. The file is moved aside without carrying any of them
                                 // over.
                                 RawSql(file, "PRAGMA user_version = 99");
                             }},
                      Damage{"SomeOtherDatabase",
                             [](const std::string& file) {
                                 fs::create_directories(fs::path(file).parent_path());
                                 // A valid SQLite file without a prefs table must be treated as
                                 // damaged too, not extended with one.
                                 RawSql(file, "CREATE TABLE scores (name TEXT, points INTEGER)");
                             }},
                      Damage{"OurVersionButAnotherTable",
                             [](const std::string& file) {
                                 fs::create_directories(fs::path(file).parent_path());
                                 // The version matches but the columns do not, so checking the
                                 // version number alone would let this file through.
                                 RawSql(file, "CREATE TABLE prefs (k TEXT); PRAGMA user_version = 1");
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsStoreTest, DamageTwiceInOneSecondKeepsBothCopies) {
    // Both opens must get the same timestamp. Otherwise the second copy would simply have another
    // name and the numbered suffix would go untested.
    FakeWallClock clock;
    LogCapture log;
    for (const char* text : {"first garbage", "second garbage"}) {
        fs::create_directories(Folder());
        std::ofstream(File(), std::ios::binary) << text << std::string(200, '#');
        PrefsStore store;
        ASSERT_TRUE(store.Open(File()));
    }
    auto damaged = DamagedFiles(Folder());
    ASSERT_EQ(damaged.size(), 2u);
    // The plain name sorts first because it is a prefix of the one that ends in -2.
    EXPECT_EQ(damaged[1], damaged[0] + "-2");
    // With position 0, rfind can match only at the start, so this is a prefix test. It shows that
    // the second move did not overwrite the first copy.
    EXPECT_EQ(ReadBytes(damaged[0]).rfind("first garbage", 0), 0u);
    EXPECT_EQ(ReadBytes(damaged[1]).rfind("second garbage", 0), 0u);
}

TEST_F(PrefsStoreTest, AFileThatCannotBeOpenedIsLeftAlone) {
    fs::create_directories(File());  // a folder where the file should be
    LogCapture log;
    PrefsStore store;
    // Unlike damage, this makes Open fail: no store is left open and nothing is renamed.
    EXPECT_FALSE(store.Open(File()));
    EXPECT_FALSE(store.IsOpen());
    EXPECT_NE(store.LastError().find("cannot open the save store " + File()), std::string::npos) << store.LastError();
    EXPECT_TRUE(log.Entries().empty());  // the caller reports it, once
    EXPECT_TRUE(fs::is_directory(File()));
    EXPECT_TRUE(DamagedFiles(Folder()).empty());
}

// Mode bits that keep the game out; the store is intact and must stay so, untouched.
struct Lock {
    const char* name;
    bool folder;  // the bits go on the folder, else on the file
    fs::perms perms;
    // Words that LastError must contain, besides the path of the locked file or folder.
    const char* says;
};

class LockedStoreTest : public PrefsStoreTest, public ::testing::WithParamInterface<Lock> {};

TEST_P(LockedStoreTest, IsLeftUntouchedAndTheReasonNamesThePermission) {
    WriteRealStore(File());
    const std::string bytes = ReadBytes(File());
    const std::string locked = GetParam().folder ? Folder() : File();
    fs::permissions(locked, GetParam().perms);

    LogCapture log;
    PrefsStore store;
    const bool opened = store.Open(File());
    // Restored before any check, so that the file can be read again below and the folder can be
    // cleaned up even if a check fails.
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_FALSE(opened);
    EXPECT_NE(store.LastError().find(GetParam().says), std::string::npos) << store.LastError();
    // The reason must name whichever path carries the bits: in the folder cases that is the
    // folder, not just the file in it.
    EXPECT_NE(store.LastError().find(locked), std::string::npos) << store.LastError();
    EXPECT_TRUE(ReadBytes(File()) == bytes);
    EXPECT_TRUE(DamagedFiles(Folder()).empty());

    // The same object can open again after a failure, and the values are still there: key_1 is 'b'
    // repeated 200 times.
    ASSERT_TRUE(store.Open(File()));
    EXPECT_EQ(store.GetString("key_1"), std::string(200, 'b'));
}

// A folder needs its write bit because SQLite creates companion files beside the database, and its
// execute bit before anything inside can be reached. That is why a folder with read and write but
// no execute gives the same words as an unreadable file.
INSTANTIATE_TEST_SUITE_P(
    Modes, LockedStoreTest,
    ::testing::Values(Lock{"UnreadableFile", false, fs::perms::none, "cannot be read"},
                      Lock{"ReadOnlyFile", false, fs::perms::owner_read, "is read-only"},
                      Lock{"ReadOnlyFolder", true, fs::perms::owner_read | fs::perms::owner_exec, "is read-only"},
                      Lock{"UnsearchableFolder", true, fs::perms::owner_read | fs::perms::owner_write, "cannot be read"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReadOnlyCase {
    const char* name;
    std::function<void(const std::string& file)> make;
    const char* fails;  // the reason's words; null when it reads
};

// Uses the same paths as the other tests, but opens with OpenReadOnly.
class ReadOnlyOpenTest : public PrefsStoreTest, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyOpenTest, ChangesNothingAndSaysWhyItCannotRead) {
    GetParam().make(File());
    // Keyed by file name, so a companion left behind shows as a difference just as a changed byte
    // does.
    auto snapshot = [&] {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(Folder()))
            files[entry.path().filename().string()] = entry.is_regular_file() ? ReadBytes(entry.path().string()) : "<dir>";
        return files;
    };
    const auto before = snapshot();
    LogCapture log;
    PrefsStore store;
    // Where Open would move garbage aside and start afresh, this call returns false and explains
    // why.
    const bool opened = store.OpenReadOnly(File());
    if (GetParam().fails) {
        EXPECT_FALSE(opened);
        EXPECT_NE(store.LastError().find(GetParam().fails), std::string::npos) << store.LastError();
    } else {
        ASSERT_TRUE(opened) << store.LastError();
        EXPECT_EQ(store.GetString("key_2"), std::string(200, 'c'));
        store.SetInt("key_2", 5);  // refused: reading only
        // Had the set been accepted, key_2 would now be an int and this string read would no
        // longer give the text.
        EXPECT_EQ(store.GetString("key_2"), std::string(200, 'c'));
    }
    // Closed before the second snapshot, so that whatever closing does to the folder is compared
    // as well.
    store.Close();
    fs::permissions(File(), fs::perms::owner_all);
    EXPECT_TRUE(snapshot() == before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadOnlyOpenTest,
    ::testing::Values(ReadOnlyCase{"Whole", WriteRealStore, nullptr},
                      ReadOnlyCase{"Garbage", WriteGarbage, "not a database"},
                      ReadOnlyCase{"GarbledKey",
                                   [](const std::string& file) {
                                       WriteRealStore(file);
                                       std::string bytes = ReadBytes(file);
                                       // Open salvages rows from a file garbled this way, whereas
                                       // a read-only open has to refuse it.
                                       bytes[bytes.find("key_150")] = 'z';
                                       std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
                                   },
                                   "integrity_check"},
                      ReadOnlyCase{"AFolderInItsPlace", [](const std::string& file) { fs::create_directories(file); },
                                   "is not a file"},
                      ReadOnlyCase{"Unreadable",
                                   [](const std::string& file) {
                                       WriteRealStore(file);
                                       fs::permissions(file, fs::perms::none);
                                   },
                                   "cannot be read"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsStoreTest, NanIsRefusedAndTheOldValueKept) {
    PrefsStore store;
    ASSERT_TRUE(store.OpenInMemory());
    store.SetFloat("speed", 2.f);
    LogCapture log;
    // SQLite stores a NaN as NULL, so it could not come back as a float. The setter turns it down
    // with a warning that names the key.
    store.SetFloat("speed", NAN);
    EXPECT_EQ(store.GetFloat("speed"), 2.f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "speed"));
}

TEST_F(PrefsStoreTest, JsonDumpShowsEachKindPlainly) {
    PrefsStore store;
    ASSERT_TRUE(store.OpenInMemory());
    store.SetInt("current_gold", 1250);
    store.SetFloat("ratio", 0.1f);
    store.SetString("name", "Ngư");
    // These two bytes are not valid UTF-8. Each becomes one U+FFFD in the dump, which keeps the
    // JSON parseable.
    store.SetString("broken", "\xff\xfe");
    const std::string dump = store.ToJson();
    // Widened to a double, 0.1f would print as 0.10000000149011612, so the dump has to use the
    // short float form. The newline right after it shows that ratio comes last, with no comma.
    EXPECT_NE(dump.find("\"ratio\": 0.1\n"), std::string::npos) << dump;
    auto parsed = nlohmann::json::parse(dump);
    EXPECT_EQ(parsed, nlohmann::json::parse(R"({"broken": "\ufffd\ufffd", "current_gold": 1250, "name": "Ngư", "ratio": 0.1})"));
}

}  // namespace
}  // namespace engine
