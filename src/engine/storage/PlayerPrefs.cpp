/*
 * Puts static functions over one process-wide PrefsStore. Key access and Save go through Ready,
 * which opens the store in memory if it is closed, so they work before any Open. The status
 * queries read the state directly and open nothing.
 */
#include "engine/storage/PlayerPrefs.h"

#include "engine/app/Log.h"

namespace engine {
namespace {

struct PrefsState {
    // Destroyed at a normal exit, which commits: quitting without Close still keeps the values.
    PrefsStore store;
    // Set only by an explicit open, not by the fallback in Ready, so IsOpen can tell the two
    // apart.
    bool opened = false;
    // Limits the warning to one; opening or closing resets it, so use after a Close warns again.
    bool warnedUnopened = false;
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

// The store, opened in memory (with one warning) when the host has not opened one.
PrefsStore& Ready() {
    PrefsState& s = State();
    if (!s.store.IsOpen()) {
        if (!s.warnedUnopened) {
            Log::Warning("PlayerPrefs used before PlayerPrefs::Open: values are kept in memory only for this run");
            s.warnedUnopened = true;
        }
        s.store.OpenInMemory();
    }
    return s.store;
}

}  // namespace

// True means the file itself was opened. With the fallback, false still leaves a usable store in
// memory that counts as open.
bool PlayerPrefs::Open(const std::string& path, bool fallBackToMemory) {
    PrefsState& s = State();
    s.opened = true;
    s.warnedUnopened = false;
    if (s.store.Open(path)) return true;
    // Copied before OpenInMemory touches the store, so the log keeps the original cause.
    const std::string reason = s.store.LastError();
    if (!fallBackToMemory) {
        // Nothing is logged on this path; the caller gets only the result and can read the reason
        // through Store.
        s.opened = false;
        return false;
    }
    Log::Error("{}; values are kept in memory only for this run and nothing will be saved", reason);
    s.store.OpenInMemory();
    return false;
}

void PlayerPrefs::OpenInMemory() {
    PrefsState& s = State();
    s.opened = true;
    s.warnedUnopened = false;
    s.store.OpenInMemory();
}

void PlayerPrefs::Close() {
    PrefsState& s = State();
    s.store.Close();
    s.opened = false;
    s.warnedUnopened = false;
}

void PlayerPrefs::CloseDiscarding() {
    PrefsState& s = State();
    s.store.CloseDiscarding();
    s.opened = false;
    s.warnedUnopened = false;
}

// Stays false while only the automatic memory store is in use, although reads and writes work.
bool PlayerPrefs::IsOpen() { return State().opened && State().store.IsOpen(); }

bool PlayerPrefs::IsPersistent() { return State().store.IsPersistent(); }

std::string PlayerPrefs::Path() { return State().store.Path(); }

void PlayerPrefs::SetInt(std::string_view key, int value) { Ready().SetInt(key, value); }

int PlayerPrefs::GetInt(std::string_view key, int fallback) { return Ready().GetInt(key, fallback); }

void PlayerPrefs::SetFloat(std::string_view key, float value) { Ready().SetFloat(key, value); }

float PlayerPrefs::GetFloat(std::string_view key, float fallback) { return Ready().GetFloat(key, fallback); }

void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Ready().SetString(key, value); }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view fallback) {
    return Ready().GetString(key, fallback);
}

bool PlayerPrefs::HasKey(std::string_view key) { return Ready().HasKey(key); }

void PlayerPrefs::DeleteKey(std::string_view key) { Ready().DeleteKey(key); }

void PlayerPrefs::DeleteAll() { Ready().DeleteAll(); }

bool PlayerPrefs::Save() { return Ready().Save(); }

std::map<std::string, PrefValue> PlayerPrefs::All() { return Ready().All(); }

// Bypasses Ready, so the store may be closed. Opening it directly through this reference does not
// make IsOpen true.
PrefsStore& PlayerPrefs::Store() { return State().store; }

}  // namespace engine
