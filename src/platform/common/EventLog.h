#pragma once
// Where the stand-in analytics SDKs "send" their events: JSON lines appended to events.jsonl in
// the state folder. Lines wait in memory and are written together, never one disk write per
// event on the frame loop: when the app pauses or quits, every FlushSeconds of unscaled time,
// when the buffer passes MaxBufferBytes, and when the log goes. Main thread only.
//
// Each stand-in SDK owns one log, named after it. While an engine runs, a small component on a
// kept object ("[<sdk> event log]") hears the pause, quit and frame; without an engine, lines
// wait for Flush().
//
// All the logs append to the one file, each in whole lines, so lines of two SDKs interleave by
// batch. Every line carries "sdk" and "ts_ms" to tell them apart.

#include "engine/core/Object.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace engine::standin::common {

class EventLogFlusher;

class EventLog {
public:
    /// Unscaled seconds between two timed flushes.
    static constexpr double FlushSeconds = 5.0;
    /// Buffered bytes past which the next line flushes at once.
    static constexpr std::size_t MaxBufferBytes = 64 * 1024;
    /// The file's size past which it moves to `events.jsonl.1` (replacing the one before) and a
    /// fresh file starts: the two stay near twice this at most.
    static constexpr std::size_t MaxFileBytes = 8u << 20;

    /// A log for the stand-in SDK `sdk` ("firebase"), which names its kept object.
    explicit EventLog(std::string sdk);
    /// Writes what is still buffered.
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    /// Buffers one event line; `line` must be a JSON object.
    void Append(const nlohmann::json& line);
    /// The buffer to write one line of JSON text into, without its newline; EndLine finishes it.
    /// Nothing else may be appended in between.
    std::string& BeginLine();
    /// Finishes the line begun with BeginLine.
    void EndLine();
    /// Appends the buffered lines to the file (creating its folder). False, with one error line
    /// naming the file, when it cannot be written; those lines are then dropped.
    bool Flush();
    /// Drops the buffered lines unwritten (tests).
    void Discard();

    /// Sets the size at which the file rotates (tests).
    void SetMaxFileBytes(std::size_t bytes) { m_maxFileBytes = bytes; }
    /// Lines waiting to be written.
    std::size_t BufferedCount() const { return m_lines; }
    /// `<Application::statePath()>/events.jsonl`.
    static std::string FilePath();

private:
    friend class EventLogFlusher;
    void AttachFlusher();

    std::string m_sdk;
    std::string m_buffer;
    std::size_t m_lines = 0;
    std::string m_path;  // fixed when the first line of a batch arrives
    std::size_t m_maxFileBytes = MaxFileBytes;
    Ref<EventLogFlusher> m_flusher;
};

}  // namespace engine::standin::common
