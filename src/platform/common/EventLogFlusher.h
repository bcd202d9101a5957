#pragma once
// Flushes an EventLog when the app pauses or quits and every EventLog::FlushSeconds of unscaled
// time. Lives on a kept object that the log creates; tests need not add it themselves.

#include "engine/core/Component.h"

namespace engine::standin::common {

class EventLog;

class EventLogFlusher : public Component {
public:
    /// Flushes `log`, which must outlive this component or detach it first.
    explicit EventLogFlusher(EventLog& log);

    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    /// The log is going: stop touching it.
    void Detach() { m_log = nullptr; }

private:
    EventLog* m_log;
    double m_nextFlush = -1.0;
};

}  // namespace engine::standin::common
