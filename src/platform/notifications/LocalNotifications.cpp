/*
 * Keeps pending reminders in memory and mirrors them to a JSON file. The first use of Shared loads
 * the file; Send and CancelAllScheduled change the list and then have Write save it whole, so a
 * later run picks up what was pending. Channels live in memory alone, so a new run must register
 * them before Send accepts anything on them. A file that cannot be parsed or opened for writing
 * costs a warning, and the list in memory carries on.
 */
#include "platform/notifications/LocalNotifications.h"

#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/app/WallClock.h"

#include <string>
#include <stdexcept>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <system_error>

namespace engine::standin::notifications {
namespace {

// Exclusive upper bound for ids: the largest one Reload accepts is kMaxId - 1, so adding 1 to it
// still fits an int, and Send then starts again from 1.
constexpr int kMaxId = 1 << 30;
constexpr std::int64_t kMaxEpoch = 9'000'000'000;  // 2255

using Clock = std::chrono::system_clock;

std::string LocalText(Clock::time_point t) {
    const LocalDateTime l = WallClock::ToLocal(t);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", l.year, l.month, l.day, l.hour, l.minute, l.second);
}

}  // namespace

LocalNotifications& LocalNotifications::Shared() {
    static LocalNotifications shared;
    // Checked on each call rather than once at construction, so that after ResetForTests the next
    // use reads the file again, as a new process would.
    if (!shared.m_loaded) shared.Reload();
    return shared;
}

std::string LocalNotifications::FilePath() {
    return (std::filesystem::path(Application::statePath()) / "notifications.json").string();
}

void LocalNotifications::ResetForTests() {
    m_channels.clear();
    m_scheduled.clear();
    m_nextId = 1;
    m_loaded = false;
}

void LocalNotifications::Reload() {
    // Set before the file is looked for, so a missing or damaged file also counts as loaded and
    // Shared does not go back to the disk on each call.
    m_loaded = true;
    m_scheduled.clear();
    const std::string path = FilePath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    try {
        std::ifstream in(path);
        const nlohmann::json doc = nlohmann::json::parse(in);
        for (const auto& e : doc.at("scheduled")) {
            Notification n;
            // Reading with at() makes id, title, text and fire_epoch required: one entry without
            // them throws and drops the whole schedule. The fields read with value() may be
            // absent.
            n.id = e.at("id").get<int>();
            // Ids count up from 1; one at the top of the range would overflow the next.
            if (n.id < 0 || n.id >= kMaxId) throw std::out_of_range("id " + std::to_string(n.id) + " out of range");
            n.title = e.at("title").get<std::string>();
            n.text = e.at("text").get<std::string>();
            n.smallIcon = e.value("small_icon", "");
            n.channelId = e.value("channel", "");
            // Clamped to years the clock can hold (nanosecond time points end in 2262).
            const std::int64_t fire = std::clamp<std::int64_t>(e.at("fire_epoch").get<std::int64_t>(), 0, kMaxEpoch);
            n.fireTime = Clock::time_point(std::chrono::seconds(fire));
            n.repeatSeconds = std::max<std::int64_t>(e.value("repeat_seconds", std::int64_t{0}), 0);
            // Keeps the next id above those loaded: with ids 3 and 7 in the file it becomes 8.
            // Reload never lowers the counter.
            m_nextId = std::max(m_nextId, n.id + 1);
            m_scheduled.push_back(std::move(n));
        }
    } catch (const std::exception& e) {
        // A damaged schedule is only reminders: start with none, and say so.
        Log::Warning("{} could not be read ({}); no notifications are pending", path, e.what());
        m_scheduled.clear();
    }
}

void LocalNotifications::RegisterChannel(const Channel& channel) {
    auto it = std::find_if(m_channels.begin(), m_channels.end(), [&](const Channel& c) { return c.id == channel.id; });
    // Registering an id again replaces the channel in place, so ids stay unique in the list.
    if (it != m_channels.end()) *it = channel;
    else m_channels.push_back(channel);
}

int LocalNotifications::Send(Notification notification, const std::string& channelId) {
    if (std::none_of(m_channels.begin(), m_channels.end(), [&](const Channel& c) { return c.id == channelId; })) {
        Log::Warning("notification '{}' refused: no channel '{}'", notification.title, channelId);
        return 0;
    }
    if (m_nextId >= kMaxId) m_nextId = 1;  // wraps long before the range ends
    notification.id = m_nextId++;
    notification.channelId = channelId;
    if (notification.repeatSeconds < 0) notification.repeatSeconds = 0;
    Log::Info("notification {} scheduled at {}: {}", notification.id, LocalText(notification.fireTime), notification.title);
    m_scheduled.push_back(std::move(notification));
    Write();
    // Read from the stored element because `notification` has been moved from. The id is returned
    // even when Write failed, since the reminder is still pending in memory.
    return m_scheduled.back().id;
}

void LocalNotifications::CancelAllScheduled() {
    // With nothing pending the file is not rewritten. The id counter is left alone, so the next
    // Send continues the numbering.
    if (m_scheduled.empty()) return;
    m_scheduled.clear();
    Write();
}

// Returns copies in the order they were scheduled, not by time. Nothing is removed or advanced, so
// a due reminder is reported again on each call until the schedule is cleared.
std::vector<Notification> LocalNotifications::DueBy(Clock::time_point now) const {
    std::vector<Notification> due;
    for (const Notification& n : m_scheduled)
        if (n.fireTime <= now) due.push_back(n);
    return due;
}

void LocalNotifications::Write() const {
    nlohmann::json list = nlohmann::json::array();
    for (const Notification& n : m_scheduled) {
        // fire_time is there for people to read; Reload takes fire_epoch, which does not depend on
        // the time zone. The cast drops fractions of a second, so a time of 10.7 s comes back as
        // 10 s.
        list.push_back({{"id", n.id},
                        {"title", n.title},
                        {"text", n.text},
                        {"small_icon", n.smallIcon},
                        {"channel", n.channelId},
                        {"fire_time", LocalText(n.fireTime)},
                        {"fire_epoch", std::chrono::duration_cast<std::chrono::seconds>(n.fireTime.time_since_epoch()).count()},
                        {"repeat_seconds", n.repeatSeconds}});
    }
    const nlohmann::json doc = {{"scheduled", list}};
    const std::filesystem::path path = FilePath();
    const std::filesystem::path tmp = path.string() + ".tmp";
    std::error_code ec;
    // The error is not looked at here: if the folder could not be made, opening the temporary file
    // fails and is logged below.
    std::filesystem::create_directories(path.parent_path(), ec);
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << doc.dump(2) << "\n";
        // Flushed before the test so that errors in writing buffered text show up too. On failure
        // the return leaves the previous schedule file in place, and the end of this block closes
        // the stream before the rename.
        out.flush();
        if (!out) {
            Log::Warning("could not write {}", tmp.string());
            return;
        }
    }
    // The rename replaces the old schedule whole: a reader never sees half of one.
    std::filesystem::rename(tmp, path, ec);
    if (ec) Log::Warning("could not replace {}: {}", path.string(), ec.message());
}

}  // namespace engine::standin::notifications
