/*
 * Runs the host headless over a scene with one object and checks how a run counts its frames, ends
 * and fails. The component notes its pause, quit and destroy calls in a shared list and writes to
 * PlayerPrefs on the way out, so a test can compare the order of the calls and read the saved
 * values back. The failing runs must return 1 and print the name that could not be found.
 */
#include "platform/host/Host.h"

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Global because the component is gone by the time a test looks; SetUp clears it so nothing
// carries over.
std::vector<std::string> g_events;

// Saves on pause like the game's controllers do, and records the order of the way out.
class SavesOnPause : public Component {
public:
    void Update() override { ++frames; }
    void OnApplicationPause(bool paused) override {
        g_events.push_back(paused ? "pause" : "resume");
        if (paused) PlayerPrefs::SetInt("frames", frames);
    }
    void OnApplicationQuit() override { g_events.push_back("quit"); }
    void OnDestroy() override {
        g_events.push_back("destroy");
        // Written later than the pause save, so reading it back proves the store still took writes
        // during teardown.
        PlayerPrefs::SetString("destroyed", "yes");
    }
    int frames = 0;
};

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_events.clear();
        // The process id and test name keep tests running side by side out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("reefshot-host-" + std::to_string(::getpid()) + "-" +
                                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        Engine::RegisterScene("Scenes/HostTest", [](Scene&) { GameObject::Create("saver")->AddComponent<SavesOnPause>(); });
    }
    void TearDown() override {
        Application::Reset();
        std::filesystem::remove_all(dir);
    }
    HostOptions Options(double seconds) {
        HostOptions o;
        o.headless = true;
        o.seconds = seconds;
        o.dataDir = dir.string();
        o.assetsDir = std::string(REEFSHOT_BUILD_DIR) + "/assets";
        return o;
    }
    std::filesystem::path dir;
};

// Two seconds giving 120 frames means a step of 1/60 s. Start, RunLoop and Shutdown are called
// separately so the counters can be read before the shutdown.
TEST_F(HostTest, HeadlessRunStepsExactFramesThenPausesQuitsAndSaves) {
    {
        Host host(Options(2.0));
        host.Start("Scenes/HostTest");
        EXPECT_EQ(host.RunLoop(), 0);
        EXPECT_EQ(Time::frameCount(), 120);
        EXPECT_NEAR(host.simulatedSeconds(), 2.0, 1e-9);
        host.Shutdown();
    }
    EXPECT_EQ(g_events, (std::vector<std::string>{"pause", "quit", "destroy"}));
    PlayerPrefs::Open((dir / "prefs.sqlite").string());
    EXPECT_EQ(PlayerPrefs::GetInt("frames"), 120) << "the pause save sees every frame of the run";
    EXPECT_EQ(PlayerPrefs::GetString("destroyed"), "yes") << "writes made while the scene is torn down are kept";
    PlayerPrefs::Close();
}

TEST_F(HostTest, QuitRequestEndsTheLoopThroughTheSameWayOut) {
    // With no positive run length, the quit request made in onStarted is what ends the loop.
    Host host(Options(-1));
    host.onStarted = [] { Host::RequestQuit(); };
    EXPECT_EQ(host.Run("Scenes/HostTest"), 0);
    EXPECT_EQ(g_events, (std::vector<std::string>{"pause", "quit", "destroy"}));
}

TEST_F(HostTest, UnknownSceneIsAFatalStartError) {
    Host host(Options(1));
    testing::internal::CaptureStderr();
    EXPECT_EQ(host.Run("Scenes/Nowhere"), 1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Scenes/Nowhere"), std::string::npos) << err;
    // No component lived long enough to be paused, quit or destroyed.
    EXPECT_TRUE(g_events.empty());
}

TEST_F(HostTest, MissingAssetsFolderIsNamed) {
    HostOptions o = Options(1);
    o.assetsDir = (dir / "no-assets").string();
    Host host(o);
    testing::internal::CaptureStderr();
    EXPECT_EQ(host.Run("Scenes/HostTest"), 1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("no-assets"), std::string::npos) << err;
}

}  // namespace
