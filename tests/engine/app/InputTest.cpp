/*
 * Drives the static Input class by hand, the way an event loop would, and checks what its queries
 * answer. BeginFrame opens a frame, the Pointer and Key calls feed events into it, and the queries
 * are read before the next BeginFrame clears the one-frame answers. Input's state is shared by the
 * whole process, so the fixture resets it on both sides of a test.
 */
#include "engine/app/Input.h"

#include <gtest/gtest.h>

#include <SDL.h>

namespace engine {
namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

struct Frame {
    bool down, held, up;
    int touches;
};

// Checks the four pointer answers of the current frame together, so a test reads as a table of
// frames. The trace names the frame, since a failure is reported at a line in this helper.
void ExpectFrame(const Frame& f, const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(Input::GetMouseButtonDown(0), f.down);
    EXPECT_EQ(Input::GetMouseButton(0), f.held);
    EXPECT_EQ(Input::GetMouseButtonUp(0), f.up);
    EXPECT_EQ(Input::touchCount(), f.touches);
}

// Press and release arrive between two BeginFrame calls, so both edges must show while held is
// already false. The touch still counts as 1 in that frame and the position is that of the
// release, (104, 202).
TEST_F(InputTest, TapWithinOneFrameReportsDownAndUp) {
    Input::BeginFrame();
    Input::PointerDown({100, 200});
    Input::PointerUp({104, 202});
    ExpectFrame({true, false, true, 1}, "the tap frame");
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_EQ(Input::mousePosition(), Vector2(104, 202));

    Input::BeginFrame();
    ExpectFrame({false, false, false, 0}, "the next frame");
    EXPECT_FALSE(Input::anyKeyDown());
}

// The touch count stays 1 in the release frame and drops to 0 one frame later, so code that looks
// at touches still sees the one that ended.
TEST_F(InputTest, HeldPressIsDownOnlyInItsFirstFrame) {
    Input::BeginFrame();
    Input::PointerDown({10, 10});
    ExpectFrame({true, true, false, 1}, "press");

    Input::BeginFrame();
    Input::PointerMove({50, 60});
    ExpectFrame({false, true, false, 1}, "drag");
    EXPECT_EQ(Input::mousePosition(), Vector2(50, 60));

    Input::BeginFrame();
    Input::PointerUp({55, 60});
    ExpectFrame({false, false, true, 1}, "release");

    Input::BeginFrame();
    ExpectFrame({false, false, false, 0}, "after");
}

TEST_F(InputTest, ReleaseWithoutPressIsNoClick) {
    Input::BeginFrame();
    Input::PointerUp({1, 1});
    ExpectFrame({false, false, false, 0}, "stray release");
}

TEST_F(InputTest, OnlyButtonZeroIsThePointer) {
    Input::BeginFrame();
    Input::PointerDown({0, 0});
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(2));
}

TEST_F(InputTest, KeyRepeatIsNotANewPress) {
    Input::BeginFrame();
    Input::KeyDown(SDLK_ESCAPE);
    EXPECT_TRUE(Input::GetKeyDown(SDLK_ESCAPE));
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_FALSE(Input::GetKeyDown(SDLK_SPACE));

    Input::BeginFrame();
    Input::KeyDown(SDLK_ESCAPE);  // auto-repeat while held
    EXPECT_FALSE(Input::GetKeyDown(SDLK_ESCAPE));
    EXPECT_TRUE(Input::GetKey(SDLK_ESCAPE));

    // The release makes the next KeyDown a new press; without it the call would count as another
    // repeat, as in the frame above.
    Input::KeyUp(SDLK_ESCAPE);
    Input::BeginFrame();
    Input::KeyDown(SDLK_ESCAPE);
    EXPECT_TRUE(Input::GetKeyDown(SDLK_ESCAPE));
}

}  // namespace
}  // namespace engine
