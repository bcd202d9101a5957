/*
 * Collects JSON lines in one buffer and appends them to the log file as a batch. Append and direct
 * writers both finish through EndLine, which counts the line, sees to the flusher component and
 * flushes a large buffer. Flush and the destructor share the same steps: create the folder, rotate
 * a full file, append.
 */
#include "platform/common/EventLog.h"

#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "platform/common/EventLogFlusher.h"

#include <filesystem>
#include <fstream>
#include <utility>

namespace engine::standin::common {

namespace fs = std::filesystem;

namespace {
// Moves a full file to its one old copy before the batch that would take it past `limit`.
void RotateIfFull(const std::string& path, std::size_t adding, std::size_t limit) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    // With a limit of 100, an 80-byte file takes a 20-byte batch but is moved aside before a
    // 21-byte one. A missing or empty file is left alone, even when the batch alone exceeds the
    // limit.
    if (ec || size == 0 || size + adding <= limit) return;
    fs::rename(path, path + ".1", ec);  // replaces the older copy
}
}  // namespace

EventLog::EventLog(std::string sdk) : m_sdk(std::move(sdk)) {}

EventLog::~EventLog() {
    // The component was created with a reference to this log, so it is detached before the log
    // goes.
    if (EventLogFlusher* flusher = m_flusher.Get()) flusher->Detach();
    // No logging here: at exit the console may already be gone.
    if (m_lines == 0 || m_path.empty()) return;
    std::error_code ec;
    fs::create_directories(fs::path(m_path).parent_path(), ec);
    RotateIfFull(m_path, m_buffer.size(), m_maxFileBytes);
    std::ofstream out(m_path, std::ios::binary | std::ios::app);
    out << m_buffer;
}

std::string EventLog::FilePath() { return (fs::path(Application::statePath()) / "events.jsonl").string(); }

void EventLog::Append(const nlohmann::json& line) {
    // Invalid UTF-8 in a name must not throw out of an analytics call.
    BeginLine() += line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    EndLine();
}

std::string& EventLog::BeginLine() {
    if (m_lines == 0) m_path = FilePath();
    return m_buffer;
}

void EventLog::EndLine() {
    m_buffer += '\n';
    ++m_lines;
    AttachFlusher();
    if (m_buffer.size() >= MaxBufferBytes) Flush();
}

bool EventLog::Flush() {
    if (m_lines == 0) return true;
    std::error_code ec;
    fs::create_directories(fs::path(m_path).parent_path(), ec);
    RotateIfFull(m_path, m_buffer.size(), m_maxFileBytes);
    std::ofstream out(m_path, std::ios::binary | std::ios::app);
    if (out) out.write(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
    // Pushes out the stream's own buffer now, so that a failed write shows in the state tested
    // next.
    if (out) out.flush();
    const bool written = static_cast<bool>(out);
    if (!written) Log::Error("cannot write the event log {}; {} events dropped", m_path, m_lines);
    // Cleared after a failure too, so an unwritable file cannot make the buffer grow without end.
    Discard();
    return written;
}

void EventLog::Discard() {
    m_buffer.clear();
    m_lines = 0;
}

void EventLog::AttachFlusher() {
    if (m_flusher.Get()) return;
    Engine* engine = Engine::TryCurrent();
    // Each EndLine tries again, so the component is made with the first line finished once an
    // engine runs.
    if (!engine) return;
    GameObject* holder = GameObject::Create("[" + m_sdk + " event log]");
    GameObject::DontDestroyOnLoad(holder);
    m_flusher = &holder->AddComponent<EventLogFlusher>(*this);
}

}  // namespace engine::standin::common
