#pragma once
// One preferences file: int, float and text values by key, in a SQLite database.
//
// Writes go to memory and mark their key; Save() writes the marked keys in one transaction and
// commits it, so a burst of sets (a frame's worth, or many frames' between save points) costs one
// row per key at the save point instead of a statement per set. A process killed before Save()
// comes back with the last saved state, never a torn one (WAL journal, synchronous=FULL). Gets read an in-memory copy loaded at Open, so they
// never touch the disk. A damaged file is moved aside, reported, and a fresh store starts.
// Main-thread only; not copyable.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// A stored value: one of the three kinds the store keeps.
using PrefValue = std::variant<int, float, std::string>;

class PrefsStore {
public:
    /// The table layout this build writes, kept in the file's user_version.
    static constexpr int kSchemaVersion = 1;

    PrefsStore();
    /// Closes, committing what is pending.
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    /// Opens (creating it and its folder if needed) the store at `path`, closing any open one.
    /// A damaged file (not a database, failing integrity_check, a newer schema, someone else's
    /// database) is renamed to `<path>.damaged-YYYYmmdd-HHMMSS` with its -wal and -shm files,
    /// its readable rows are copied into a fresh store, and one line is logged; true then.
    /// False, with the file and its folder left as they were and the reason in LastError(), when
    /// the store cannot be opened at all (it or its folder unreadable or read-only, a folder in
    /// its place, locked). Nothing is logged then: the caller reports it.
    bool Open(const std::string& path);
    /// Opens an existing store to read it, changing nothing on disk: no creating, no moving
    /// aside, no repair. False with the reason in LastError() when it cannot be read or is
    /// damaged. Setting values on such a store is not allowed.
    bool OpenReadOnly(const std::string& path);
    /// Opens a store that lives in memory only (tests, or when no file can be opened).
    bool OpenInMemory();
    /// Commits what is pending and closes. Safe to call when closed.
    void Close();
    /// Closes without committing: what was set since the last Save is dropped (a run that ends
    /// on a fatal start-up error leaves the store exactly as it found it).
    void CloseDiscarding();

    bool IsOpen() const { return m_db != nullptr; }
    /// True when open on a file (not in memory).
    bool IsPersistent() const { return m_db != nullptr && !m_inMemory; }
    /// The file of the open store; empty when closed or in memory.
    const std::string& Path() const { return m_path; }
    /// Where the last Open moved a damaged file; empty when it did not.
    const std::string& MovedAsidePath() const { return m_movedAside; }
    /// How many values the last Open copied out of the damaged file it moved aside.
    int SalvagedCount() const { return m_salvaged; }
    /// Why the last Open or OpenReadOnly failed; empty after one that succeeded.
    const std::string& LastError() const { return m_lastError; }

    /// Stores `value` at `key`, replacing a value of any kind. Must be open.
    void SetInt(std::string_view key, int value);
    /// As SetInt. NaN cannot be stored: it is refused with a warning and the key is left alone.
    void SetFloat(std::string_view key, float value);
    /// As SetInt. Any bytes, including NUL.
    void SetString(std::string_view key, std::string_view value);

    /// The int at `key`; `fallback` when absent or when the key holds another kind.
    int GetInt(std::string_view key, int fallback = 0) const;
    /// The float at `key`; `fallback` when absent or of another kind.
    float GetFloat(std::string_view key, float fallback = 0.f) const;
    /// The text at `key`; `fallback` when absent or of another kind.
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    /// True when `key` holds a value of any kind.
    bool HasKey(std::string_view key) const;

    /// Removes `key` (if there). Must be open.
    void DeleteKey(std::string_view key);
    /// Removes every key. Must be open.
    void DeleteAll();
    /// Commits the pending writes. True when there was nothing to commit or the commit went
    /// through; false (logged) otherwise, and the writes stay pending.
    bool Save();
    /// True when writes have not been committed yet.
    bool HasUnsavedChanges() const;

    /// Every key, sorted.
    std::vector<std::string> Keys() const;
    /// Every key and value, sorted by key.
    std::map<std::string, PrefValue> All() const;
    /// All() as one pretty-printed JSON object, key -> value (for --dump-save).
    std::string ToJson() const;

private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Mirror = std::unordered_map<std::string, PrefValue, KeyHash, std::equal_to<>>;

    enum class Outcome { Ok, Damaged, Failed };
    struct Attempt {
        Outcome outcome = Outcome::Ok;
        std::string reason;
    };

    Attempt TryOpen(const std::string& file, bool inMemory);
    Attempt Classify(int rc, const std::string& what) const;
    Attempt Exec(const char* sql, const std::string& what);
    Attempt QueryText(const char* sql, const char* what, std::string& out);
    Attempt CheckHeader(const std::string& file);
    Attempt CheckIntegrity();
    Attempt CheckSchema();
    Attempt Configure();
    Attempt CreateSchema();
    Attempt PrepareStatements();
    Attempt LoadMirror();
    static std::optional<PrefValue> RowValue(sqlite3_stmt* row);
    int Salvage(const std::string& aside);
    bool MoveAside(const std::string& file, std::string& aside, std::string& error);
    void CloseConnection();
    bool BeginIfNeeded();
    /// Writes every marked key (and a pending clear) into the open transaction, putting the
    /// keys that could not be written in `failed`. False when no transaction could be begun or
    /// the clear failed (then nothing was written).
    bool Flush(std::vector<std::string>& failed);
    bool Step(sqlite3_stmt* statement, std::string& error);
    void Write(std::string_view key, PrefValue value);
    std::string Error() const;
    std::string Location() const;

    sqlite3* m_db = nullptr;
    bool m_inMemory = false;
    bool m_isNew = false;
    bool m_readOnly = false;  // opening for OpenReadOnly
    int m_salvaged = 0;
    std::string m_lastError;  // opened on an empty file: the table is still to be made
    std::string m_path;
    std::string m_movedAside;
    Mirror m_values;
    std::unordered_set<std::string, KeyHash, std::equal_to<>> m_dirty;  // set or deleted since the last commit
    bool m_clearPending = false;  // DeleteAll since the last commit: the table is emptied first

    // Prepared once per connection; reset after every use.
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
};

}  // namespace engine
