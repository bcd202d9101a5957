/*
 * Checks delayed calls and coroutine routines that belong to a component, stepping the engine in
 * fixed frames of 0.1 s. Routines write frame numbers or words into lists and counters owned by
 * the test, which the test compares after a chosen number of frames. A routine runs up to its
 * first wait inside StartRoutine and is resumed by later steps. Those lists and counters are
 * passed by reference, so they must outlive the routines that use them.
 */
#include "engine/app/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/timing/Routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Adds nothing to Component; the tests only need an owner for their calls and routines.
class Host : public Component {};

class TimingTest : public ::testing::Test {
protected:
    Engine engine;
    // Members are initialised in declaration order, so the engine already exists when the host
    // object is created.
    Host& host = GameObject::Create("host")->AddComponent<Host>();
    static constexpr double kStep = 0.1;
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kStep);
    }
};

TEST_F(TimingTest, InvokeFiresOnceAfterItsDelayOnScaledTime) {
    int calls = 0;
    // After two frames 0.2 s have passed, after three 0.3 s, so the call is due in the third.
    host.Invoke([&] { ++calls; }, 0.25f);
    Frames(2);
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    Time::SetTimeScale(0);
    host.Invoke([&] { ++calls; }, 0.05f);
    // Ten frames are a full second of real time, far more than the 0.05 s delay.
    Frames(10);
    EXPECT_EQ(calls, 1) << "paused time holds timed calls";
}

TEST_F(TimingTest, InvokeRepeatingKeepsItsPeriodAndCancels) {
    std::vector<long long> frames;
    host.InvokeRepeating("tick", [&] { frames.push_back(Time::frameCount()); }, 0.1f, 0.2f);
    Frames(6);
    // First due at 0.1 s and then every 0.2 s: at 0.1, 0.3 and 0.5 s, which are frames 1, 3 and 5.
    EXPECT_EQ(frames, (std::vector<long long>{1, 3, 5}));
    EXPECT_TRUE(host.IsInvoking("tick"));
    host.CancelInvoke("tick");
    EXPECT_FALSE(host.IsInvoking());
    Frames(4);
    EXPECT_EQ(frames.size(), 3u);
}

TEST_F(TimingTest, TimedCallsEndWithTheirComponent) {
    int calls = 0;
    host.InvokeRepeating([&] { ++calls; }, 0, 0.1f);
    Frames(2);
    GameObject::Destroy(&host.gameObject());
    Frames(3);
    // Two frames give two calls. The object is marked before the third frame, which therefore adds
    // none.
    EXPECT_EQ(calls, 2);
}

Routine CountFrames(std::vector<long long>& log, int n) {
    for (int i = 0; i < n; ++i) {
        log.push_back(Time::frameCount());
        co_await NextFrame{};
    }
}

TEST_F(TimingTest, RoutineRunsToItsFirstWaitAtOnceThenOncePerFrame) {
    std::vector<long long> log;
    host.StartRoutine(CountFrames(log, 3));
    EXPECT_EQ(log, (std::vector<long long>{0}));
    Frames(3);
    // The third frame resumes the routine only to leave its loop, so it logs nothing and its entry
    // is removed.
    EXPECT_EQ(log, (std::vector<long long>{0, 1, 2}));
    EXPECT_EQ(engine.routines().Count(), 0u);
}

Routine Waits(std::vector<std::string>& log) {
    co_await WaitSeconds{0.3f};
    log.push_back("scaled@" + std::to_string(Time::frameCount()));
    co_await WaitRealtime{0.2f};
    log.push_back("real@" + std::to_string(Time::frameCount()));
}

TEST_F(TimingTest, ScaledWaitsStopWhilePausedRealtimeWaitsDoNot) {
    std::vector<std::string> log;
    host.StartRoutine(Waits(log));
    Frames(3);
    // 0.3 s is three frames. The next wait starts in frame 3 and its 0.2 s end in frame 5,
    // although scaled time stands still from here on.
    EXPECT_EQ(log, (std::vector<std::string>{"scaled@3"}));
    Time::SetTimeScale(0);
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"scaled@3", "real@5"}));
}

Routine Inner(std::vector<std::string>& log) {
    log.push_back("inner start");
    co_await NextFrame{};
    log.push_back("inner end");
}

Routine Outer(std::vector<std::string>& log) {
    log.push_back("outer start");
    co_await Inner(log);
    log.push_back("outer end");
}

TEST_F(TimingTest, NestedRoutineFinishesBeforeItsParentContinues) {
    std::vector<std::string> log;
    host.StartRoutine(Outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
    Frames(1);
    // One frame is enough for both: when the inner routine ends, the outer one carries on in the
    // same frame.
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

Routine Forever(int& ticks) {
    for (;;) {
        // Counts before it waits, so merely starting the routine adds one tick.
        ++ticks;
        co_await NextFrame{};
    }
}

TEST_F(TimingTest, RoutinesStopOnStopAllOnDeactivationAndOnDestroy) {
    int ticks = 0;
    host.StartRoutine(Forever(ticks));
    Frames(2);
    // One tick from the start and one from each of the two frames.
    EXPECT_EQ(ticks, 3);
    host.StopAllRoutines();
    Frames(2);
    EXPECT_EQ(ticks, 3);

    host.StartRoutine(Forever(ticks));
    host.gameObject().SetActive(false);
    Frames(2);
    // The second start adds the fourth tick; the frames after deactivation add none.
    EXPECT_EQ(ticks, 4) << "deactivating the object stops its routines";
    // A handle of 0 means that no routine was started.
    EXPECT_EQ(host.StartRoutine(Forever(ticks)), 0u) << "an inactive object cannot start one";

    host.gameObject().SetActive(true);
    RoutineHandle h = host.StartRoutine(Forever(ticks));
    EXPECT_NE(h, 0u);
    GameObject::Destroy(&host.gameObject());
    Frames(2);
    EXPECT_EQ(engine.routines().Count(), 0u);
}

Routine StopsItself(Component& owner, int& after) {
    co_await NextFrame{};
    // Stops the routine that is running this very line. It goes on to its next wait and is not
    // resumed from there, so the counter stays at 0.
    owner.StopAllRoutines();
    co_await NextFrame{};
    ++after;
}

TEST_F(TimingTest, ARoutineMayStopItsOwnRoutines) {
    int after = 0;
    host.StartRoutine(StopsItself(host, after));
    Frames(3);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(engine.routines().Count(), 0u);
}

Routine Throws() {
    co_await NextFrame{};
    // Thrown after a wait, so the exception comes up while a frame runs and not inside
    // StartRoutine.
    throw std::runtime_error("bad routine");
}

TEST_F(TimingTest, ARoutineFailureIsLogged) {
    LogCapture log;
    host.StartRoutine(Throws());
    Frames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bad routine"));
    EXPECT_EQ(engine.routines().Count(), 0u);
}

Routine EndOfFrameRoutine(std::vector<std::string>& log) {
    co_await EndOfFrame{};
    log.push_back("end of frame " + std::to_string(Time::frameCount()));
}

TEST_F(TimingTest, WaitUntilAndEndOfFrame) {
    std::vector<std::string> log;
    bool flag = false;
    // The flag and list are parameters because a coroutine keeps its parameters, whereas captures
    // would live in the temporary lambda, which is gone after this statement.
    host.StartRoutine([](bool& f, std::vector<std::string>& l) -> Routine {
        co_await WaitUntil{[&f] { return f; }};
        l.push_back("flag " + std::to_string(Time::frameCount()));
    }(flag, log));
    Frames(2);
    flag = true;
    Frames(1);
    host.StartRoutine(EndOfFrameRoutine(log));
    EXPECT_EQ(log, (std::vector<std::string>{"flag 3"}));
    // The routine was started between frames, so the end it waits for is that of frame 4.
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"flag 3", "end of frame 4"}));
}

}  // namespace

namespace {

Routine FinishesAfter(int frames, int& finished) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    ++finished;
}

TEST_F(TimingTest, RoutinesFinishingAtDifferentTimesLeaveTheOthersRunning) {
    int finished = 0;
    for (int frames : {3, 1, 4, 1, 5, 2})  // interleaved ends exercise the sweep of finished entries
        host.StartRoutine(FinishesAfter(frames, finished));
    // Sorted, the lengths are 1, 1, 2, 3, 4 and 5: two routines finish in the first frame and one
    // in each frame after it.
    for (int expected : {2, 3, 4, 5, 6}) {
        Frames(1);
        EXPECT_EQ(finished, expected);
    }
    EXPECT_EQ(finished, 6);
    EXPECT_EQ(engine.routines().Count(), 0u);
}

}  // namespace
