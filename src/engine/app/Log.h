#pragma once
// The engine console: levelled lines to the terminal, to a log file in the state folder,
// and to any captures that tests open. Safe to call from any thread.

#include <fmt/format.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string text;
};

class Log {
public:
    /// A line longer than this is cut, ending with its full size: outside text quoted in a
    /// message never floods the console or the file.
    static constexpr std::size_t kMaxLineBytes = 2048;
    /// The log file's size at which it moves to its one old copy and starts again.
    static constexpr std::size_t kMaxFileBytes = 8u << 20;

    /// Sends every line also to `filePath` (created with its folders); empty turns the file off.
    /// Past `maxBytes` the file becomes `<stem>.1<ext>` (replacing the one before) and a fresh one
    /// starts, so the two never hold much more than twice that.
    static void OpenFile(const std::string& filePath, std::size_t maxBytes = kMaxFileBytes);
    /// Lines below `level` are dropped from the console (captures and the file still get them).
    static void SetConsoleLevel(LogLevel level);
    static void Write(LogLevel level, std::string_view text);
    static void Flush();

    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    template <class... A>
    static void Debug(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...)); }
    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...)); }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...)); }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...)); }
};

/// Collects every line written while it lives (tests). Captures nest; all open ones receive.
/// `silence` keeps captured lines off the console, for tests that provoke expected errors.
class LogCapture {
public:
    explicit LogCapture(bool silence = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    /// True when some captured line at `level` contains `fragment`.
    bool Contains(LogLevel level, std::string_view fragment) const;
    bool Contains(std::string_view fragment) const;
    int Count(LogLevel level) const;
    void Clear();

private:
    friend class Log;
    bool m_silence;
    std::vector<LogEntry> m_entries;
};

}  // namespace engine
