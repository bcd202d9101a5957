#include "engine/storage/PrefsStore.h"

#include "engine/app/Log.h"
#include "engine/app/WallClock.h"

#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <bit>
#include <cassert>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCreateTable =
    "CREATE TABLE prefs ("
    " key TEXT NOT NULL PRIMARY KEY,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'text')),"
    " value ANY NOT NULL,"
    " CHECK ((type = 'int' AND typeof(value) = 'integer') OR"
    "        (type = 'float' AND typeof(value) = 'real') OR"
    "        (type = 'text' AND typeof(value) = 'text'))"
    ") STRICT, WITHOUT ROWID";

constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";

// Files SQLite keeps beside a database; they belong to it and move with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

const char* TypeName(const PrefValue& v) {
    switch (v.index()) {
        case 0: return "int";
        case 1: return "float";
        default: return "text";
    }
}

// Equal kind and bits (so -0 replaces 0, and a NaN never slips through as "unchanged").
bool SameValue(const PrefValue& a, const PrefValue& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

// The double that prints as the float's shortest form: 0.1f dumps as 0.1, not 0.10000000149.
double ShortestDouble(float f) {
    if (!std::isfinite(f)) return f;
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, f);
    *result.ptr = '\0';
    return std::strtod(buffer, nullptr);
}

std::string DamagedStamp() {
    LocalDateTime t = WallClock::Local();
    return fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

bool Exists(const std::string& file) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(file, ec));
}

// `file` as the path of a file: URI, with the characters URIs reserve escaped.
std::string UriPath(const std::string& file) {
    std::string out;
    for (unsigned char c : fs::absolute(file).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') out += static_cast<char>(c);
        else out += fmt::format("%{:02X}", c);
    }
    return out;
}

// What stops this process reading and writing `path` (a folder also needs searching), or empty.
// The owner's mode bits count as well as access(): a store its owner made unreadable or
// read-only is left alone even when the game runs with rights that would ignore them.
std::string PermissionProblem(const std::string& path, bool folder) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    const char* what = folder ? "folder" : "file";
    const unsigned mode = st.st_mode & 07777;
    const bool canRead = ::access(path.c_str(), R_OK) == 0 && (st.st_mode & S_IRUSR);
    const bool canWrite = ::access(path.c_str(), W_OK) == 0 && (st.st_mode & S_IWUSR);
    const bool canSearch = !folder || (::access(path.c_str(), X_OK) == 0 && (st.st_mode & S_IXUSR));
    if (!canRead || !canSearch)
        return fmt::format("permission denied: the {} {} cannot be read (mode {:03o})", what, path, mode);
    if (!canWrite) return fmt::format("permission denied: the {} {} is read-only (mode {:03o})", what, path, mode);
    return {};
}

}  // namespace

PrefsStore::PrefsStore() = default;

PrefsStore::~PrefsStore() { Close(); }

namespace {
// SQLite allocates and frees large statement buffers on every write; glibc's default would hand
// that memory back to the system after each one and fault it in again on the next, which makes
// a save of every key several times slower. Keep a little heap headroom instead.
void KeepHeapHeadroom() {
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_TRIM_THRESHOLD, 16 << 20);
        mallopt(M_TOP_PAD, 1 << 20);
    });
}
}  // namespace

bool PrefsStore::Open(const std::string& path) {
    KeepHeapHeadroom();
    Close();
    m_movedAside.clear();
    m_lastError.clear();
    m_salvaged = 0;

    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) {
        m_lastError = fmt::format("cannot create the folder {} for the save store: {}", parent.string(), ec.message());
        return false;
    }
    // A store we may not read or write is not damaged: it is left exactly as it is.
    std::string problem = PermissionProblem(parent.empty() ? "." : parent.string(), true);
    for (const std::string suffix : {"", "-wal", "-shm"})
        if (problem.empty()) problem = PermissionProblem(path + suffix, false);
    if (!problem.empty()) {
        m_lastError = fmt::format("cannot open the save store {}: {}; it was left as it is", path, problem);
        return false;
    }

    Attempt attempt = TryOpen(path, false);
    if (attempt.outcome == Outcome::Ok) {
        m_path = path;
        return true;
    }
    CloseConnection();
    if (attempt.outcome == Outcome::Failed) {
        m_lastError = fmt::format("cannot open the save store {}: {}; it was left as it is", path, attempt.reason);
        return false;
    }

    const std::string damage = attempt.reason;
    std::string aside, error;
    if (!MoveAside(path, aside, error)) {
        m_lastError = fmt::format("the save store {} is damaged ({}) and could not be moved aside to {} ({}); it was left as it is",
                                  path, damage, aside, error);
        return false;
    }
    m_movedAside = aside;

    attempt = TryOpen(path, false);
    if (attempt.outcome != Outcome::Ok) {
        CloseConnection();
        m_lastError = fmt::format("the save store {} is damaged ({}) and was moved aside to {}, but a fresh one could not be made: {}",
                                  path, damage, aside, attempt.reason);
        return false;
    }
    m_path = path;
    m_salvaged = Salvage(aside);
    Log::Error("the save store {} was damaged ({}); it was moved aside to {} and {} readable value(s) were kept", path,
               damage, aside, m_salvaged);
    return true;
}

bool PrefsStore::OpenReadOnly(const std::string& path) {
    Close();
    m_movedAside.clear();
    m_lastError.clear();
    m_salvaged = 0;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        m_lastError = fmt::format("the save store {} is not a file", path);
        return false;
    }
    if (std::string problem = PermissionProblem(path, false); problem.find("cannot be read") != std::string::npos) {
        m_lastError = fmt::format("cannot read the save store {}: {}", path, problem);
        return false;
    }
    Attempt attempt = CheckHeader(path);
    m_readOnly = true;
    if (attempt.outcome == Outcome::Ok) attempt = TryOpen(path, false);
    if (attempt.outcome != Outcome::Ok) {
        CloseConnection();
        m_lastError = fmt::format("cannot read the save store {}: {}", path, attempt.reason);
        return false;
    }
    m_path = path;
    return true;
}

int PrefsStore::Salvage(const std::string& aside) {
    // Row by row out of the damaged copy, opened read-only so it stays exactly as it was found.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(aside.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return 0;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    int kept = 0;
    sqlite3_stmt* version = nullptr;
    bool ours = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &version, nullptr) == SQLITE_OK &&
                sqlite3_step(version) == SQLITE_ROW && sqlite3_column_int(version, 0) == kSchemaVersion;
    sqlite3_finalize(version);
    sqlite3_stmt* st = nullptr;
    // A newer build's rows may mean something else: only our own layout is copied.
    if (ours && sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::optional<PrefValue> value = RowValue(st);
            const void* keyBytes = sqlite3_column_blob(st, 0);
            if (!value || !keyBytes) continue;
            Write(std::string_view(static_cast<const char*>(keyBytes), sqlite3_column_bytes(st, 0)), std::move(*value));
            ++kept;
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (kept > 0) Save();
    return kept;
}

bool PrefsStore::OpenInMemory() {
    Close();
    m_movedAside.clear();
    Attempt attempt = TryOpen(":memory:", true);
    if (attempt.outcome != Outcome::Ok) {
        CloseConnection();
        Log::Error("cannot open an in-memory preferences store: {}", attempt.reason);
        return false;
    }
    return true;
}

void PrefsStore::Close() {
    if (!m_db) return;
    Save();
    CloseConnection();
}

void PrefsStore::CloseDiscarding() {
    if (!m_db) return;
    CloseConnection();  // closing rolls back the open transaction
}

PrefsStore::Attempt PrefsStore::TryOpen(const std::string& file, bool inMemory) {
    m_inMemory = inMemory;
    m_path = inMemory ? std::string() : file;
    m_values.clear();
    m_dirty.clear();
    m_clearPending = false;
    if (!inMemory) {
        if (Attempt a = CheckHeader(file); a.outcome != Outcome::Ok) return a;
    }
    int flags = m_readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    std::string name = file;
    // A reader would leave -wal and -shm files behind, which it may not delete. With no -wal
    // there is no writer and nothing pending, so the file is read as an unchanging one.
    if (m_readOnly && !Exists(file + "-wal")) {
        flags |= SQLITE_OPEN_URI;
        name = "file:" + UriPath(file) + "?immutable=1";
    }
    int rc = sqlite3_open_v2(name.c_str(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) return {Outcome::Failed, m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc)};
    // SQLite quietly falls back to reading a file it may not write (a read-only mount): the
    // game would then lose every save without a word.
    if (!m_readOnly && !inMemory && sqlite3_db_readonly(m_db, "main") == 1)
        return {Outcome::Failed, "permission denied: the file can only be read"};
    sqlite3_extended_result_codes(m_db, 1);
    // Another copy of the game, or a --dump-save, may hold the file for a moment.
    sqlite3_busy_timeout(m_db, 2000);
    // Until the file has passed every check, closing must not fold its WAL into it (nor delete
    // the WAL): a damaged store is moved aside exactly as it was found.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Read-only checks first: nothing is written to a file before we know it is ours and whole.
    for (auto step : {&PrefsStore::CheckIntegrity, &PrefsStore::CheckSchema, &PrefsStore::Configure,
                      &PrefsStore::CreateSchema, &PrefsStore::PrepareStatements, &PrefsStore::LoadMirror}) {
        const bool writes = step == &PrefsStore::Configure || step == &PrefsStore::CreateSchema ||
                            step == &PrefsStore::PrepareStatements;
        if (m_readOnly && writes) continue;
        Attempt a = (this->*step)();
        if (a.outcome != Outcome::Ok) return a;
    }
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {};
}

PrefsStore::Attempt PrefsStore::CheckHeader(const std::string& file) {
    // SQLite quietly adopts (and later deletes) a -wal beside a file it cannot read, so a file
    // that is plainly not a database is caught before SQLite sees it.
    std::error_code ec;
    if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) == 0 || ec) return {};
    std::ifstream in(file, std::ios::binary);
    char magic[16] = {};
    in.read(magic, sizeof magic);
    if (!in) return {Outcome::Damaged, "it is too short to be a database"};
    if (std::memcmp(magic, "SQLite format 3", 16) != 0) return {Outcome::Damaged, "it is not a database file"};
    return {};
}

PrefsStore::Attempt PrefsStore::Classify(int rc, const std::string& what) const {
    int primary = rc & 0xff;
    std::string message = what + ": " + (m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc));
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) return {Outcome::Damaged, message};
    return {Outcome::Failed, message};
}

PrefsStore::Attempt PrefsStore::Exec(const char* sql, const std::string& what) {
    int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Classify(rc, what);
    return {};
}

PrefsStore::Attempt PrefsStore::QueryText(const char* sql, const char* what, std::string& out) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return Classify(rc, what);
    rc = sqlite3_step(st);
    const unsigned char* text = rc == SQLITE_ROW ? sqlite3_column_text(st, 0) : nullptr;
    out = text ? reinterpret_cast<const char*>(text) : "";
    Attempt a = rc == SQLITE_ROW ? Attempt{} : Classify(rc, what);
    sqlite3_finalize(st);
    return a;
}

PrefsStore::Attempt PrefsStore::CheckIntegrity() {
    std::string verdict;
    // The full check: the quick one misses keys out of order, which then read as absent and
    // lose their values quietly. The store is small, so this costs well under a millisecond.
    // It gives one row "ok", or one row per problem; the first problem says enough.
    if (Attempt a = QueryText("PRAGMA integrity_check", "integrity_check", verdict); a.outcome != Outcome::Ok) return a;
    if (verdict != "ok") return {Outcome::Damaged, "integrity_check reports: " + verdict};
    return {};
}

PrefsStore::Attempt PrefsStore::CheckSchema() {
    std::string text;
    if (Attempt a = QueryText("PRAGMA user_version", "user_version", text); a.outcome != Outcome::Ok) return a;
    const int version = std::atoi(text.c_str());
    m_isNew = false;
    if (version > kSchemaVersion || version < 0)
        return {Outcome::Damaged,
                fmt::format("its schema version {} is not one this build knows (up to {})", version, kSchemaVersion)};
    if (version == 0) {
        if (Attempt a = QueryText("SELECT count(*) FROM sqlite_schema", "schema", text); a.outcome != Outcome::Ok)
            return a;
        if (text != "0") return {Outcome::Damaged, "it is some other database, not a preferences store"};
        m_isNew = true;
        return {};
    }
    // Our version number: the table must be there with our columns.
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(m_db, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
    sqlite3_finalize(st);
    if ((rc & 0xff) == SQLITE_ERROR)
        return {Outcome::Damaged, std::string("its prefs table is missing or has another shape: ") + sqlite3_errmsg(m_db)};
    if (rc != SQLITE_OK) return Classify(rc, "schema");
    return {};
}

PrefsStore::Attempt PrefsStore::Configure() {
    if (!m_inMemory) {
        // WAL: a commit is one append, and a reader (a --dump-save) never blocks the game.
        std::string mode;
        if (Attempt a = QueryText("PRAGMA journal_mode=WAL", "journal_mode", mode); a.outcome != Outcome::Ok) return a;
        if (mode != "wal")
            Log::Warning("preferences store {} keeps a {} journal instead of WAL; saves stay atomic", m_path, mode);
    }
    return Exec("PRAGMA synchronous=FULL", "synchronous");
}

PrefsStore::Attempt PrefsStore::CreateSchema() {
    if (!m_isNew) return {};
    if (Attempt a = Exec("BEGIN IMMEDIATE", "create"); a.outcome != Outcome::Ok) return a;
    Attempt a = Exec(kCreateTable, "create");
    static_assert(kSchemaVersion == 1, "the version written below is 1");
    if (a.outcome == Outcome::Ok) a = Exec("PRAGMA user_version = 1", "create");
    if (a.outcome == Outcome::Ok) a = Exec("COMMIT", "create");
    if (a.outcome != Outcome::Ok) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return a;
}

PrefsStore::Attempt PrefsStore::PrepareStatements() {
    struct Entry {
        sqlite3_stmt** slot;
        const char* sql;
    };
    const Entry entries[] = {
        {&m_begin, "BEGIN IMMEDIATE"},
        {&m_commit, "COMMIT"},
        {&m_upsert, kUpsert},
        {&m_delete, "DELETE FROM prefs WHERE key = ?1"},
        {&m_deleteAll, "DELETE FROM prefs"},
    };
    for (const Entry& e : entries) {
        int rc = sqlite3_prepare_v3(m_db, e.sql, -1, SQLITE_PREPARE_PERSISTENT, e.slot, nullptr);
        if (rc != SQLITE_OK) return Classify(rc, "prepare");
    }
    return {};
}

PrefsStore::Attempt PrefsStore::LoadMirror() {
    if (m_isNew && m_readOnly) return {};  // an empty file read as it is: no table, no values
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(m_db, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
    if (rc != SQLITE_OK) return {Outcome::Damaged, std::string("its prefs table cannot be read: ") + sqlite3_errmsg(m_db)};

    int skipped = 0;
    std::string firstSkipped;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const void* keyBytes = sqlite3_column_blob(st, 0);
        std::string key = keyBytes ? std::string(static_cast<const char*>(keyBytes), sqlite3_column_bytes(st, 0)) : "";
        std::optional<PrefValue> value = RowValue(st);
        if (value) m_values.emplace(std::move(key), std::move(*value));
        else if (skipped++ == 0) firstSkipped = key;
    }
    Attempt result = rc == SQLITE_DONE ? Attempt{} : Classify(rc, "reading the values");
    sqlite3_finalize(st);
    if (result.outcome == Outcome::Ok && skipped > 0)
        Log::Warning("preferences store {}: skipped {} value(s) that do not fit their type, the first at '{}'",
                     Location(), skipped, firstSkipped);
    if (result.outcome != Outcome::Ok) m_values.clear();
    return result;
}

std::optional<PrefValue> PrefsStore::RowValue(sqlite3_stmt* st) {
    const unsigned char* typeText = sqlite3_column_text(st, 1);
    std::string_view type = typeText ? reinterpret_cast<const char*>(typeText) : "";
    const int storage = sqlite3_column_type(st, 2);
    if (type == "int" && storage == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(st, 2);
        if (v < INT_MIN || v > INT_MAX) return std::nullopt;
        return PrefValue(static_cast<int>(v));
    }
    if (type == "float" && storage == SQLITE_FLOAT) {
        const double d = sqlite3_column_double(st, 2);
        if (std::isnan(d)) return std::nullopt;
        return PrefValue(static_cast<float>(d));
    }
    if (type == "text" && storage == SQLITE_TEXT) {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        return PrefValue(std::string(text ? text : "", sqlite3_column_bytes(st, 2)));
    }
    return std::nullopt;
}

bool PrefsStore::MoveAside(const std::string& file, std::string& aside, std::string& error) {
    const std::string base = file + ".damaged-" + DamagedStamp();
    aside = base;
    for (int n = 2; Exists(aside) || Exists(aside + "-wal"); ++n) aside = fmt::format("{}-{}", base, n);

    // Companions first: a fresh database must never pick up the damaged one's stale WAL.
    std::vector<std::string> moved;
    std::error_code ec;
    for (const char* suffix : kCompanions) {
        if (!Exists(file + suffix)) continue;
        fs::rename(file + suffix, aside + suffix, ec);
        if (ec) break;
        moved.push_back(suffix);
    }
    if (!ec && Exists(file)) fs::rename(file, aside, ec);
    if (!ec) return true;

    error = ec.message();
    for (const std::string& suffix : moved) {
        std::error_code ignored;
        fs::rename(aside + suffix, file + suffix, ignored);
    }
    return false;
}

void PrefsStore::CloseConnection() {
    for (sqlite3_stmt** st : {&m_begin, &m_commit, &m_upsert, &m_delete, &m_deleteAll}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (m_db) sqlite3_close_v2(m_db);  // rolls back whatever was not committed
    m_db = nullptr;
    m_values.clear();
    m_dirty.clear();
    m_clearPending = false;
    m_inMemory = false;
    m_readOnly = false;
    m_path.clear();
}

std::string PrefsStore::Location() const { return m_inMemory ? std::string("in memory") : m_path; }

std::string PrefsStore::Error() const { return m_db ? sqlite3_errmsg(m_db) : "the store is closed"; }

bool PrefsStore::Step(sqlite3_stmt* statement, std::string& error) {
    int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) error = Error();  // before the reset, which may change the message
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
}

bool PrefsStore::BeginIfNeeded() {
    if (!sqlite3_get_autocommit(m_db)) return true;  // a transaction is already open
    std::string error;
    if (Step(m_begin, error)) return true;
    Log::Error("preferences store {}: could not begin a transaction: {}", Location(), error);
    return false;
}

void PrefsStore::Write(std::string_view key, PrefValue value) {
    assert(m_db && "PrefsStore: a value was set before Open()");
    if (!m_db || m_readOnly) {
        Log::Error("preference '{}' was set on a {} store and is dropped", key, m_db ? "read-only" : "closed");
        return;
    }
    auto it = m_values.find(key);
    if (it != m_values.end() && SameValue(it->second, value)) return;
    if (m_dirty.find(key) == m_dirty.end()) m_dirty.emplace(key);
    if (it != m_values.end()) it->second = std::move(value);
    else m_values.emplace(std::string(key), std::move(value));
}

bool PrefsStore::Flush(std::vector<std::string>& failed) {
    if (m_dirty.empty() && !m_clearPending) return true;
    if (!BeginIfNeeded()) return false;
    if (m_clearPending) {
        if (std::string error; !Step(m_deleteAll, error)) {
            Log::Error("preferences store {}: could not delete every key: {}", Location(), error);
            return false;  // the marked keys would land beside the old rows; try it all again later
        }
    }
    for (const std::string& key : m_dirty) {
        std::string error;
        auto it = m_values.find(key);
        bool written;
        if (it == m_values.end()) {
            sqlite3_bind_text(m_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            written = Step(m_delete, error);
        } else {
            const PrefValue& value = it->second;
            sqlite3_bind_text(m_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_text(m_upsert, 2, TypeName(value), -1, SQLITE_STATIC);
            switch (value.index()) {
                case 0: sqlite3_bind_int(m_upsert, 3, std::get<int>(value)); break;
                case 1: sqlite3_bind_double(m_upsert, 3, std::get<float>(value)); break;
                default: {
                    const std::string& text = std::get<std::string>(value);
                    sqlite3_bind_text(m_upsert, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
                }
            }
            written = Step(m_upsert, error);
        }
        if (!written) {
            if (sqlite3_get_autocommit(m_db)) {
                // SQLite rolled the whole transaction back (a full disk, an I/O error): the rows
                // written so far are gone and later ones would commit one by one. Stop; every
                // mark stays, and the next save writes it all again.
                Log::Error("preferences store {}: could not store '{}': {}; the save was rolled back", Location(), key,
                           error);
                return false;
            }
            // The game goes on with the value it set; the key is tried again at the next save.
            Log::Error("preferences store {}: could not store '{}': {}", Location(), key, error);
            failed.push_back(key);
        }
    }
    return true;
}

void PrefsStore::SetInt(std::string_view key, int value) { Write(key, value); }

void PrefsStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        Log::Warning("preference '{}': NaN cannot be stored; the key was left as it was", key);
        return;
    }
    Write(key, value);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) { Write(key, std::string(value)); }

int PrefsStore::GetInt(std::string_view key, int fallback) const {
    auto it = m_values.find(key);
    const int* v = it == m_values.end() ? nullptr : std::get_if<int>(&it->second);
    return v ? *v : fallback;
}

float PrefsStore::GetFloat(std::string_view key, float fallback) const {
    auto it = m_values.find(key);
    const float* v = it == m_values.end() ? nullptr : std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = m_values.find(key);
    const std::string* v = it == m_values.end() ? nullptr : std::get_if<std::string>(&it->second);
    return v ? *v : std::string(fallback);
}

bool PrefsStore::HasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }

void PrefsStore::DeleteKey(std::string_view key) {
    assert(m_db && "PrefsStore: DeleteKey before Open()");
    auto it = m_values.find(key);
    if (!m_db || m_readOnly || it == m_values.end()) return;
    if (m_dirty.find(key) == m_dirty.end()) m_dirty.emplace(key);
    m_values.erase(it);
}

void PrefsStore::DeleteAll() {
    assert(m_db && "PrefsStore: DeleteAll before Open()");
    if (!m_db || m_readOnly || m_values.empty()) return;
    m_values.clear();
    m_dirty.clear();
    m_clearPending = true;
}

bool PrefsStore::Save() {
    if (!m_db) return true;
    std::vector<std::string> failed;
    if (!Flush(failed)) return false;  // logged; everything stays marked
    if (sqlite3_get_autocommit(m_db)) return true;  // nothing to commit
    std::string message;
    if (!Step(m_commit, message)) {
        // Every mark stays, so the next save writes it all again whatever SQLite kept.
        Log::Error("preferences store {}: could not save: {}; the changes stay pending", Location(), message);
        return false;
    }
    m_clearPending = false;
    m_dirty.clear();
    for (std::string& key : failed) m_dirty.insert(std::move(key));
    if (m_dirty.empty()) return true;
    Log::Error("preferences store {}: {} changes could not be saved; they stay pending", Location(), m_dirty.size());
    return false;
}

bool PrefsStore::HasUnsavedChanges() const {
    return m_db && (!m_dirty.empty() || m_clearPending || !sqlite3_get_autocommit(m_db));
}

std::vector<std::string> PrefsStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(m_values.size());
    for (const auto& [key, value] : m_values) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::map<std::string, PrefValue> PrefsStore::All() const { return {m_values.begin(), m_values.end()}; }

std::string PrefsStore::ToJson() const {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : All()) {
        if (const int* i = std::get_if<int>(&value)) out[key] = *i;
        else if (const float* f = std::get_if<float>(&value)) out[key] = ShortestDouble(*f);
        else out[key] = std::get<std::string>(value);
    }
    // Stored text may be any bytes; show broken UTF-8 as U+FFFD rather than fail the dump.
    return out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
