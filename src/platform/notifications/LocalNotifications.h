#pragma once
// The desktop stand-in of the phone's local notifications: channels, scheduled notifications
// with an optional repeat, and cancelling. The schedule is kept in `notifications.json` in the
// state folder, rewritten atomically (a temporary file renamed over it) after every change, so
// the next start can tell which reminders came due while the game was closed. Nothing is shown
// on the desktop. Main-thread only.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::standin::notifications {

struct Channel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  ///< the platform's default importance
};

struct Notification {
    int id = 0;
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string channelId;
    /// When it fires, wall-clock time.
    std::chrono::system_clock::time_point fireTime;
    /// Seconds between repeats; 0 fires once.
    std::int64_t repeatSeconds = 0;
};

class LocalNotifications {
public:
    /// The one schedule of the run, read from the state folder's file on first use.
    static LocalNotifications& Shared();

    /// The file the schedule is kept in (statePath()/notifications.json).
    static std::string FilePath();

    void RegisterChannel(const Channel& channel);
    /// Schedules `notification` on `channelId` (its id is assigned here) and returns the id.
    /// Refused (0, logged) for a channel that was never registered.
    int Send(Notification notification, const std::string& channelId);
    void CancelAllScheduled();
    void CancelAllDisplayed() {}

    const std::vector<Notification>& Scheduled() const { return m_scheduled; }
    /// The scheduled notifications that have fired by `now` (a repeating one once it first fired).
    std::vector<Notification> DueBy(std::chrono::system_clock::time_point now) const;

    /// Reads the file again (tests; a damaged file is logged and read as an empty schedule).
    void Reload();
    /// Forgets everything in memory without touching the file (tests, a fresh process).
    void ResetForTests();

private:
    void Write() const;

    std::vector<Channel> m_channels;
    std::vector<Notification> m_scheduled;
    int m_nextId = 1;
    bool m_loaded = false;
};

}  // namespace engine::standin::notifications
