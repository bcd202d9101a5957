/*
 * Sends each log line to the open captures, the console and an optional rotating file. One shared
 * state, made on first use, holds the two loggers, the console level and the list of captures; its
 * mutex guards them, and the entries inside the captures too. Log::Write does the fan-out under
 * that lock. A LogCapture joins the list when constructed, leaves it when destroyed, and takes the
 * same lock to read what it holds.
 */
#include "engine/app/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    LogLevel consoleLevel = LogLevel::Info;
    // Not owned: a LogCapture puts its own address here and takes it out in its destructor, so a
    // pointer in the list stays valid.
    std::vector<LogCapture*> captures;
};

LogState& State() {
    static LogState* state = [] {
        auto* s = new LogState();  // never destroyed: lines may be written during static teardown
        s->console = spdlog::stderr_color_mt("reefshot");
        s->console->set_pattern("%^[%l]%$ %v");
        s->console->set_level(spdlog::level::trace);
        return s;
    }();
    return *state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return spdlog::level::debug;
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void Log::OpenFile(const std::string& filePath, std::size_t maxBytes) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // The old logger leaves spdlog's registry first, because registering a second logger under the
    // same name throws.
    if (s.file) {
        s.file->flush();
        spdlog::drop("reefshot-file");
        s.file.reset();
    }
    if (filePath.empty()) return;
    try {
        std::filesystem::create_directories(std::filesystem::path(filePath).parent_path());
        s.file = spdlog::rotating_logger_mt("reefshot-file", filePath, maxBytes, 1);
        s.file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        s.file->set_level(spdlog::level::trace);
        s.file->flush_on(spdlog::level::warn);
    } catch (const spdlog::spdlog_ex& e) {
        // Goes straight to the console logger: Log::Write would lock the mutex already held here.
        // s.file stays null, so later lines skip the file.
        s.console->warn("cannot open the log file {}: {}", filePath, e.what());
    }
}

void Log::SetConsoleLevel(LogLevel level) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.consoleLevel = level;
}

void Log::Write(LogLevel level, std::string_view full) {
    std::string cut;
    std::string_view text = full;
    if (full.size() > kMaxLineBytes) {
        // full[end] is the first byte left out; while it is a continuation byte, the cut moves
        // back. A three-byte character starting at 2047 has such a byte at 2048, so end becomes
        // 2047 and the whole character goes.
        size_t end = kMaxLineBytes;
        while (end > 0 && (static_cast<unsigned char>(full[end]) & 0xC0) == 0x80) --end;  // whole UTF-8 characters
        cut = fmt::format("{}... (cut, {} bytes in all)", full.substr(0, end), full.size());
        text = cut;
    }
    auto& s = State();
    std::lock_guard lock(s.mutex);
    bool silenced = false;
    // Captures take the line before the level check, so they also hold lines the console drops;
    // one silencing capture is enough to keep it off the console.
    for (LogCapture* capture : s.captures) {
        capture->m_entries.push_back({level, std::string(text)});
        silenced = silenced || capture->m_silence;
    }
    // The text goes in as an argument, so braces inside it are not read as format fields.
    if (!silenced && level >= s.consoleLevel) s.console->log(ToSpd(level), "{}", text);
    if (s.file) s.file->log(ToSpd(level), "{}", text);
}

void Log::Flush() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.console->flush();
    if (s.file) s.file->flush();
}

LogCapture::LogCapture(bool silence) : m_silence(silence) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

LogCapture::~LogCapture() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(State().mutex);
    return m_entries;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(State().mutex);
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const LogEntry& e) {
        return e.level == level && e.text.find(fragment) != std::string::npos;
    });
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(State().mutex);
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const LogEntry& e) { return e.text.find(fragment) != std::string::npos; });
}

int LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(State().mutex);
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(),
                                          [&](const LogEntry& e) { return e.level == level; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(State().mutex);
    m_entries.clear();
}

}  // namespace engine
