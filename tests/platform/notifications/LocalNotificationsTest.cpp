// The stored schedule is outside text: values it cannot hold are refused or clamped, never
// overflowed.

#include "platform/notifications/LocalNotifications.h"

#include "engine/app/Application.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

namespace engine::standin::notifications {
namespace {

namespace fs = std::filesystem;

class LocalNotificationsFile : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("reefshot-notifications-" + std::to_string(::getpid()));
        // The folder name holds only the process id, so tests in one process share it and
        // leftovers must go first.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        Application::ConfigurePaths(m_dir.string(), std::nullopt);
        LocalNotifications::Shared().ResetForTests();
    }
    void TearDown() override {
        // The shared instance outlives each test, so its state is cleared here as well as in
        // SetUp.
        LocalNotifications::Shared().ResetForTests();
        Application::Reset();
        fs::remove_all(m_dir);
    }
    // Both values go into the JSON unquoted, as bare numbers, so a test can write ones too large
    // for the fields that receive them. The temporary stream closes at the end of the statement,
    // so the file is complete before Reload reads it.
    static void WriteSchedule(const std::string& id, const std::string& fire) {
        std::ofstream(LocalNotifications::FilePath())
            << R"({"scheduled": [{"id": )" << id << R"(, "title": "t", "text": "x", "fire_epoch": )" << fire << "}]}";
    }
    fs::path m_dir;
};

// INT_MAX still fits an int, but one more would overflow. The fire time is an ordinary one, so the
// id alone empties the schedule.
TEST_F(LocalNotificationsFile, AnIdAtTheTopOfItsRangeIsReadAsADamagedSchedule) {
    WriteSchedule(std::to_string(INT_MAX), "1800000000");
    LocalNotifications::Shared().Reload();
    EXPECT_TRUE(LocalNotifications::Shared().Scheduled().empty());
}

TEST_F(LocalNotificationsFile, AFireTimeBeyondTheClockIsClampedToWhatItCanHold) {
    WriteSchedule("3", std::to_string(LLONG_MAX));
    LocalNotifications::Shared().Reload();
    ASSERT_EQ(LocalNotifications::Shared().Scheduled().size(), 1u);
    const auto fire = LocalNotifications::Shared().Scheduled()[0].fireTime;
    // A wrapped value would fall below this ordinary time.
    EXPECT_GT(fire, std::chrono::system_clock::from_time_t(1800000000));
    EXPECT_LT(fire, std::chrono::system_clock::time_point::max());
}

}  // namespace
}  // namespace engine::standin::notifications
