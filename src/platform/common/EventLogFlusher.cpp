/*
 * Flushes one event log from the component callbacks: Update on a deadline, pause, quit and
 * destroy at once, and none of them after Detach.
 */
#include "platform/common/EventLogFlusher.h"

#include "engine/core/Time.h"
#include "platform/common/EventLog.h"

namespace engine::standin::common {

EventLogFlusher::EventLogFlusher(EventLog& log) : m_log(&log) {}

void EventLogFlusher::Update() {
    const double now = Time::unscaledTimeAsDouble();
    // A negative deadline means no update has run yet, so the first timed flush comes one full
    // interval after the first update.
    if (m_nextFlush < 0.0) m_nextFlush = now + EventLog::FlushSeconds;
    if (now < m_nextFlush) return;
    m_nextFlush = now + EventLog::FlushSeconds;
    if (m_log) m_log->Flush();
}

void EventLogFlusher::OnApplicationPause(bool paused) {
    if (paused && m_log) m_log->Flush();
}

void EventLogFlusher::OnApplicationQuit() {
    if (m_log) m_log->Flush();
}

void EventLogFlusher::OnDestroy() {
    if (m_log) m_log->Flush();
}

}  // namespace engine::standin::common
