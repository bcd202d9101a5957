// The frame driver with an input script, a recording and a set wall clock: scripted taps take
// the window's way through Input and the event system, the clock follows game time.

#include "platform/host/Host.h"

#include "engine/app/Application.h"
#include "engine/app/FakeWallClock.h"
#include "engine/app/Input.h"
#include "engine/app/IsoDateTime.h"
#include "engine/app/WallClock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Counts {
    int open = 0, blocked = 0, fieldTaps = 0, frames = 0;
    std::vector<WallClock::TimePoint> clockAt;  // WallClock::Now() at each whole second
};
Counts g;

// Fires as the cannon does: a press seen in Update, unless the pointer is over the interface.
class Field : public Component {
public:
    void Update() override {
        ++g.frames;
        if (g.frames % 60 == 0) g.clockAt.push_back(WallClock::Now());
        if (!Input::GetMouseButtonDown(0)) return;
        if (EventSystem* events = EventSystem::Current(); events && events->IsPointerOverUI()) return;
        ++g.fieldTaps;
    }
};

// Canvas pixels from the centre, y up (the canvas is 1920 x 1080 design pixels).
GameObject& Element(Canvas& canvas, const std::string& name, Vector2 center, Vector2 size) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, &canvas.transform());
    RectTransform::Of(*go)->SetSizeDelta(size);
    RectTransform::Of(*go)->SetAnchoredPosition(center);
    go->AddComponent<Image>();
    return *go;
}

void BuildScene(Scene&) {
    Canvas& canvas = Canvas::Create("Canvas");
    // "open" at design (360, 240) = script (240, 160); "covered" at script (1040, 160) under a blocker.
    Element(canvas, "open", {-600, 300}, {200, 100}).AddComponent<Button>().onClick().AddListener([] { ++g.open; });
    Element(canvas, "covered", {600, 300}, {200, 100}).AddComponent<Button>().onClick().AddListener([] { ++g.blocked; });
    Element(canvas, "blocker", {600, 300}, {400, 200});
    GameObject::Create("field")->AddComponent<Field>();
}

class HostScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        g = {};
        dir = std::filesystem::temp_directory_path() / ("reefshot-hostscript-" + std::to_string(::getpid()) + "-" +
                                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Engine::RegisterScene("Scenes/HostScriptTest", BuildScene);
    }
    void TearDown() override {
        Application::Reset();
        Input::Reset();
        std::filesystem::remove_all(dir);
    }
    HostOptions Options(double seconds, const std::string& script) {
        HostOptions o;
        o.headless = true;
        o.seconds = seconds;
        o.dataDir = (dir / "data").string();
        o.assetsDir = std::string(REEFSHOT_BUILD_DIR) + "/assets";
        o.scene = "Scenes/HostScriptTest";
        std::ofstream(dir / "script.txt") << script;
        InputScriptLoad load = LoadInputScript((dir / "script.txt").string());
        EXPECT_TRUE(load.ok) << load.error;
        o.input = load.script;
        return o;
    }
    std::filesystem::path dir;
};

TEST_F(HostScriptTest, ScriptedTapsMeetTheInterfaceAsAPlayersDo) {
    Host host(Options(10,
                      "0.5 tap 240 160\n"     // the open button
                      "1.0 tap 1040 160\n"    // the covered button: the blocker takes it
                      "1.5 tap 640 560\n"     // the field
                      "2.0 down 640 560\n"    // a press held over the field ...
                      "2.5 move 240 160\n"
                      "3.0 up 240 160\n"      // ... released on the button is no click
                      "3.5 shot pictures/after.png\n"
                      "4 end\n"));
    EXPECT_EQ(host.Run("Scenes/HostScriptTest"), 0);
    EXPECT_EQ(g.open, 1);
    EXPECT_EQ(g.blocked, 0) << "an element drawn over a button takes its taps";
    EXPECT_EQ(g.fieldTaps, 2) << "taps on the interface are not the field's";
    EXPECT_EQ(g.frames, 240) << "'end' stops the run before --seconds";
    EXPECT_GT(std::filesystem::file_size(dir / "pictures" / "after.png"), 1000u) << "pictures go beside the script";
}

TEST_F(HostScriptTest, TheSetClockRunsWithGameTimeAndTheOldClockComesBackAfterTheRun) {
    HostOptions o = Options(3, "");
    const IsoDateTimeParse start = ParseIsoDateTime("2027-12-31T23:59:58");
    ASSERT_TRUE(start.ok);
    o.clock = start.time;
    FakeWallClock before;
    {
        Host host(o);
        EXPECT_EQ(host.Run("Scenes/HostScriptTest"), 0);
    }
    ASSERT_EQ(g.clockAt.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(g.clockAt[i] - start.time, std::chrono::seconds(i + 1)) << i;
    EXPECT_EQ(WallClock::ToLocal(g.clockAt[1]).year, 2028) << "two seconds in, the new year";
    EXPECT_EQ(WallClock::Now(), before.Now()) << "the clock that was there before the run";
}

TEST_F(HostScriptTest, APictureThatCannotBeWrittenFailsTheRun) {
    std::filesystem::create_directories(dir / "taken.png");  // a folder where the picture should go
    Host host(Options(2, "0.5 shot taken.png\n"));
    testing::internal::CaptureStderr();
    EXPECT_EQ(host.Run("Scenes/HostScriptTest"), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("taken.png"), std::string::npos) << err;
}

}  // namespace
