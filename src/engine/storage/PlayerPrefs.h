#pragma once
// The game's preferences: one process-wide PrefsStore behind static calls, opened by the host at
// start (PlayerPrefs::Open(<data folder>/prefs.sqlite)) and closed at quit, which commits what
// is pending: a normal quit keeps the values, a crash keeps what was last saved.
//
// Used before Open (or after Close), the calls work on a store in memory and log one warning
// (once per stretch without an open store):
// nothing is lost within the run and nothing reaches the disk. Tests that want no file and no
// warning call OpenInMemory(). Main-thread only.

#include "engine/storage/PrefsStore.h"

#include <map>
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
public:
    /// Opens the store at `path` (see PrefsStore::Open), closing the current one. When the file
    /// cannot be opened, false is returned and, with `fallBackToMemory`, the run carries on with
    /// a store in memory (logged); without it nothing is logged, no store is open, and
    /// Store().LastError() says why.
    static bool Open(const std::string& path, bool fallBackToMemory = true);
    /// Switches to a fresh store in memory, closing the current one.
    static void OpenInMemory();
    /// Commits and closes the current store.
    static void Close();
    /// Closes without committing what was set since the last Save.
    static void CloseDiscarding();
    /// True when a store was opened by Open or OpenInMemory and not closed since.
    static bool IsOpen();
    /// True when values reach a file.
    static bool IsPersistent();
    /// The open file; empty when in memory or closed.
    static std::string Path();

    /// Stores an int at `key`, replacing a value of any kind; durable after the next Save.
    static void SetInt(std::string_view key, int value);
    /// The int at `key`; `fallback` when absent or when the key holds another kind.
    static int GetInt(std::string_view key, int fallback = 0);
    /// Stores a float at `key` (NaN is refused with a warning).
    static void SetFloat(std::string_view key, float value);
    /// The float at `key`; `fallback` when absent or of another kind.
    static float GetFloat(std::string_view key, float fallback = 0.f);
    /// Stores text (any bytes) at `key`.
    static void SetString(std::string_view key, std::string_view value);
    /// The text at `key`; `fallback` when absent or of another kind.
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    /// True when `key` holds a value of any kind.
    static bool HasKey(std::string_view key);
    /// Removes `key` if there.
    static void DeleteKey(std::string_view key);
    /// Removes every key.
    static void DeleteAll();
    /// Commits the pending writes; false (logged) when the disk refused, and they stay pending.
    static bool Save();

    /// Every key and value, sorted by key.
    static std::map<std::string, PrefValue> All();
    /// The store behind the calls (for --dump-save and tests).
    static PrefsStore& Store();
};

}  // namespace engine
