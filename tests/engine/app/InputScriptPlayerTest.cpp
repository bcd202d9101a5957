// Scripts played into Input frame by frame, recordings of what reaches Input, and a recording
// played again recording the same thing.

#include "engine/app/InputRecorder.h"
#include "engine/app/InputScriptPlayer.h"

#include "engine/app/AppTestSupport.h"
#include "engine/app/Input.h"
#include "engine/app/IsoDateTime.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr double kStep = 1.0 / 60.0;

class InputScriptPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override {
        Input::SetListener(nullptr);
        Input::Reset();
    }

    static InputScript Script(const std::string& text) {
        InputScriptLoad r = ParseInputScript(text);
        EXPECT_TRUE(r.ok) << r.error;
        return r.script;
    }

    /// What the game would see in one frame.
    struct Seen {
        bool down = false, held = false, up = false, space = false, spaceHeld = false;
        Vector2 position;
        std::vector<std::string> shots;
        bool end = false;
    };
    /// Runs frames as the frame driver does (times summed step by step) until `frames` ran or the
    /// script ended; `recorder`, when given, is stamped with each frame's time.
    std::vector<Seen> Play(InputScriptPlayer& player, int frames, InputRecorder* recorder = nullptr) {
        std::vector<Seen> seen;
        double time = 0;
        for (int i = 0; i < frames; ++i) {
            Input::BeginFrame();
            const double next = time + kStep;
            if (recorder) recorder->SetFrameTime(next);
            InputScriptPlayer::AfterFrame after = player.Deliver(next);
            time = next;
            seen.push_back({Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                            Input::GetKeyDown(SDLK_SPACE), Input::GetKey(SDLK_SPACE), Input::mousePosition(),
                            after.shots, after.end});
            if (after.end) break;
        }
        if (recorder) recorder->Finish(time);
        return seen;
    }

    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(InputScriptPlayerTest, EventsComeInTheFrameThatReachesTheirTimeAndTapsReleaseInTheNext) {
    InputScript script = Script(
        "1.5 tap 640 360\n"
        "1.5 key space\n"
        "2 down 100 100\n"
        "2.25 move 200 100\n"
        "2.5 up 200 100\n"
        "3 shot a.png\n"
        "3 shot b/c.png\n"
        "3 end\n"
        "");
    script.folder = "/pictures";
    InputScriptPlayer player(std::move(script));
    const std::vector<Seen> seen = Play(player, 1000);

    // Frame i has the time (i + 1) / 60: 1.5 s is frame 89, whatever the sum's last bit.
    ASSERT_EQ(seen.size(), 180u) << "the run ends with the frame of 'end'";
    EXPECT_FALSE(seen[88].down);
    EXPECT_TRUE(seen[89].down && seen[89].held && !seen[89].up) << "the press alone: the cannon's poll sees it";
    EXPECT_EQ(seen[89].position, Vector2(960, 540)) << "design pixels";
    EXPECT_TRUE(seen[90].up && !seen[90].held && !seen[90].down) << "released one frame later";
    EXPECT_TRUE(seen[89].space && seen[89].spaceHeld);
    EXPECT_FALSE(seen[90].spaceHeld) << "a key is a press";

    EXPECT_TRUE(seen[119].down);
    for (int i = 120; i < 149; ++i) EXPECT_TRUE(seen[i].held && !seen[i].down) << i;
    EXPECT_EQ(seen[134].position, Vector2(300, 150)) << "moved while held";
    EXPECT_TRUE(seen[149].up);
    EXPECT_EQ(seen[179].shots, (std::vector<std::string>{"/pictures/a.png", "/pictures/b/c.png"}));
    EXPECT_TRUE(seen[179].end);
    EXPECT_TRUE(player.Done());
}

TEST_F(InputScriptPlayerTest, ARecordingHoldsWhatReachedInputAndPlaysBackToTheSameRecording) {
    test::TempFolder dir;
    const auto clock = ParseIsoDateTime("2027-01-31T23:59:00").time;
    const RecordingHeader header{7, clock, "vi", "autoclose=1,fill=0.5", "Scenes/MainGame"};

    // What a window would deliver, with a tap of the script in between.
    InputRecorder first;
    ASSERT_EQ(first.Open(dir / "first.txt", header), "");
    Input::BeginFrame();
    first.SetFrameTime(0.5);
    Input::PointerMove({30, 30});
    Input::PointerMove({40, 40});  // the frame sees only where the pointer ended
    Input::PointerDown({-25, 1100});  // in the letterbox bars
    Input::PointerUp({889.5f, 201.75f});
    Input::PointerUp({5, 5});  // a release without its press changes nothing
    Input::KeyDown(SDLK_SPACE);
    Input::KeyDown(SDLK_SPACE);  // a held key's repeat
    Input::KeyDown(SDLK_HASH);   // no name a script could read back
    Input::KeyUp(SDLK_SPACE);
    first.SetFrameTime(1.25);
    Input::PointerMove({50, 60});
    ASSERT_TRUE(first.Finish(2));
    Input::PointerMove({70, 80});  // after the end: not recorded

    const std::string recorded = Read(dir / "first.txt");
    EXPECT_EQ(recorded,
              "# Reefshot input recording: play it again with --input and this file\n"
              "# seed 7\n"
              "# clock 2027-01-31T23:59:00\n"
              "# lang vi\n"
              "# ads autoclose=1,fill=0.5\n"
              "# scene Scenes/MainGame\n"
              "0.5 move 26.666666666666668 26.666666666666668\n"
              "0.5 down 0 720\n"
              "0.5 up 593 134.5\n"
              "0.5 key space\n"
              "1.25 move 33.333333333333336 40\n"
              "2 end\n");

    // Played again, it is recorded as it was.
    InputScriptLoad load = LoadInputScript(dir / "first.txt");
    ASSERT_TRUE(load.ok) << load.error;
    EXPECT_EQ(load.script.seed, 7u);
    EXPECT_EQ(load.script.clock, clock);
    EXPECT_EQ(load.script.language, "vi");
    EXPECT_EQ(load.script.ads, "autoclose=1,fill=0.5");
    EXPECT_EQ(load.script.scene, "Scenes/MainGame");
    Input::Reset();
    InputScriptPlayer player(load.script);
    InputRecorder second;
    ASSERT_EQ(second.Open(dir / "second.txt", header), "");
    // The frames of the first recording: 0.5, 1.25 and 2.
    for (double t : {0.5, 1.25, 2.0}) {
        Input::BeginFrame();
        second.SetFrameTime(t);
        player.Deliver(t);
    }
    second.Finish(2);
    std::string replayed = Read(dir / "second.txt");
    EXPECT_EQ(replayed, recorded);
}

TEST_F(InputScriptPlayerTest, AScriptedSessionRecordedAndReplayedGivesTheSameFrames) {
    test::TempFolder dir;
    InputScriptPlayer script(Script("0.1 tap 10 10\n0.2 down 5 5\n0.3 move 6 7\n0.4 up 8 9\n0.5 key a\n0.6 tap 1280 720\n"));
    InputRecorder recorder;
    ASSERT_EQ(recorder.Open(dir / "rec.txt", {}), "");
    const std::vector<Seen> original = Play(script, 60, &recorder);

    InputScriptLoad load = LoadInputScript(dir / "rec.txt");
    ASSERT_TRUE(load.ok) << load.error;
    Input::Reset();
    InputScriptPlayer replay(load.script);
    const std::vector<Seen> replayed = Play(replay, 1000);
    ASSERT_EQ(replayed.size(), original.size()) << "the recording ends where the session did";
    for (size_t i = 0; i < original.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(replayed[i].down, original[i].down);
        EXPECT_EQ(replayed[i].held, original[i].held);
        EXPECT_EQ(replayed[i].up, original[i].up);
        EXPECT_EQ(replayed[i].position, original[i].position);
    }
}

TEST_F(InputScriptPlayerTest, ARecordingThatCannotBeWrittenSaysSo) {
    InputRecorder recorder;
    EXPECT_NE(recorder.Open("/proc/nope/rec.txt", {}), "");
    EXPECT_FALSE(recorder.IsOpen());
}

}  // namespace
}  // namespace engine
