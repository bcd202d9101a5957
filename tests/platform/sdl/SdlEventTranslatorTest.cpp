/*
 * Feeds hand-built SDL events to the translator and checks the platform events that come out.
 * Small helpers fill in just the fields a test needs, and Types reduces the output to its kinds so
 * that a whole sequence compares in one line. A translator carries state from one event to the
 * next, such as who holds the pointer, so the order of the events matters and independent cases
 * get a fresh one. The last test adds a window mapping, which must be set before the events are
 * translated.
 */
#include "platform/sdl/SdlEventTranslator.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// SDL_Event is a union, so only the member that matches the type is filled. A which of
// SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a touch; the default 0 stands for a
// real mouse.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        e.button.button = button;
    }
    return e;
}

// x and y are fractions from 0 to 1, not pixels. The default touch id only has to differ from
// SDL_MOUSE_TOUCHID, which marks a touch that SDL made from the mouse.
SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID finger = 1, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.fingerId = finger;
    e.tfinger.touchId = touch;
    return e;
}

SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Drops positions and flags; tests check those on single events afterwards.
std::vector<PlatformEventType> Types(const PlatformEvents& events) {
    std::vector<PlatformEventType> out;
    for (const PlatformEvent& e : events.events) out.push_back(e.type);
    return out;
}

using T = PlatformEventType;

// Five events go in and four come out, as the right button's press leaves no trace. No window
// mapping is set, so the mouse coordinates come through unchanged.
TEST(SdlEventTranslator, MouseDrivesThePointer) {
    SdlEventTranslator translator;
    PlatformEvents events;
    for (const SDL_Event& e : {Mouse(SDL_MOUSEMOTION, 10, 20), Mouse(SDL_MOUSEBUTTONDOWN, 100, 200),
                               Mouse(SDL_MOUSEBUTTONDOWN, 100, 200, 0, SDL_BUTTON_RIGHT),
                               Mouse(SDL_MOUSEMOTION, 150, 250), Mouse(SDL_MOUSEBUTTONUP, 160, 260)})
        translator.Translate(e, events);
    EXPECT_EQ(Types(events), (std::vector{T::PointerMove, T::PointerDown, T::PointerMove, T::PointerUp}))
        << "only the left button presses";
    EXPECT_EQ(events.events[1].position, Vector2(100, 200)) << "mouse positions arrive in design pixels";
    EXPECT_EQ(events.events[3].position, Vector2(160, 260));
    EXPECT_EQ(events.events[3].source, PointerSource::Mouse);
    EXPECT_FALSE(events.pointerDown);
    EXPECT_EQ(events.pointerPosition, Vector2(160, 260));
}

TEST(SdlEventTranslator, APhysicalTouchCountsOnce) {
    // What SDL delivers for one tap: the finger, plus a mouse copy of it, in this order.
    SdlEventTranslator translator;
    PlatformEvents events;
    for (const SDL_Event& e :
         {Finger(SDL_FINGERDOWN, 0.5f, 0.25f), Mouse(SDL_MOUSEBUTTONDOWN, 960, 270, SDL_TOUCH_MOUSEID),
          Finger(SDL_FINGERMOTION, 0.5f, 0.5f), Mouse(SDL_MOUSEMOTION, 960, 540, SDL_TOUCH_MOUSEID),
          Finger(SDL_FINGERUP, 0.75f, 0.5f), Mouse(SDL_MOUSEBUTTONUP, 1440, 540, SDL_TOUCH_MOUSEID)})
        translator.Translate(e, events);
    ASSERT_EQ(Types(events), (std::vector{T::PointerDown, T::PointerMove, T::PointerUp}));
    // 0.5 x 1920 = 960 and 0.25 x 1080 = 270. The mouse copies carry the same spots, so only the
    // count of events shows that they were dropped.
    EXPECT_EQ(events.events[0].position, Vector2(960, 270)) << "0..1 across the design area";
    EXPECT_EQ(events.events[2].position, Vector2(1440, 540));
    EXPECT_EQ(events.events[0].source, PointerSource::Touch);
}

TEST(SdlEventTranslator, OnlyTheFirstFingerOrTheMouseHoldsThePointer) {
    SdlEventTranslator translator;
    PlatformEvents events;
    // The first finger goes down first and up last, so everything in between meets a pointer that
    // is already held and must produce nothing, not even a move.
    for (const SDL_Event& e : {
             Finger(SDL_FINGERDOWN, 0.1f, 0.1f, 1), Finger(SDL_FINGERDOWN, 0.9f, 0.9f, 2),  // second finger
             Mouse(SDL_MOUSEBUTTONDOWN, 5, 5),                                               // real mouse too
             Finger(SDL_FINGERMOTION, 0.8f, 0.8f, 2), Finger(SDL_FINGERUP, 0.9f, 0.9f, 2),
             Finger(SDL_FINGERDOWN, 0.3f, 0.3f, 3, SDL_MOUSE_TOUCHID),  // the mouse mirrored as a touch
             Finger(SDL_FINGERUP, 0.2f, 0.2f, 1)})
        translator.Translate(e, events);
    ASSERT_EQ(Types(events), (std::vector{T::PointerDown, T::PointerUp}));
    // The release is placed where the first finger lifted: 0.2 x 1920 = 384 and 0.2 x 1080 = 216.
    EXPECT_EQ(events.events[1].position, Vector2(384, 216));
}

TEST(SdlEventTranslator, LosingFocusReleasesAHeldPointer) {
    SdlEventTranslator translator;
    PlatformEvents events;
    translator.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 300, 400), events);
    translator.Translate(Window(SDL_WINDOWEVENT_FOCUS_LOST), events);
    // The release comes before FocusLost, so a reader of the queue sees the press end first. The
    // focus event has no position, so the release uses that of the press.
    ASSERT_EQ(Types(events), (std::vector{T::PointerDown, T::PointerUp, T::FocusLost}));
    EXPECT_TRUE(events.events[1].cancelled);
    EXPECT_EQ(events.events[1].position, Vector2(300, 400));
    EXPECT_FALSE(events.pointerDown);
    // Emptied so that the check below sees only what the late button-up adds; the translator stays
    // the same one.
    events.Clear();
    translator.Translate(Mouse(SDL_MOUSEBUTTONUP, 300, 400), events);
    EXPECT_TRUE(events.events.empty()) << "the late release of a cancelled press is dropped";
}

TEST(SdlEventTranslator, WindowKeyAndAppEvents) {
    struct Case {
        SDL_Event event;
        std::vector<T> expected;
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_Event foreground{};
    foreground.type = SDL_APP_DIDENTERFOREGROUND;
    // An empty list means the event is not translated. The application's background and foreground
    // events share their results with minimizing and restoring the window, and SDL_QUIT shares its
    // result with the window's close button.
    const Case cases[] = {
        {Window(SDL_WINDOWEVENT_FOCUS_GAINED), {T::FocusGained}},
        {Window(SDL_WINDOWEVENT_MINIMIZED), {T::Minimized}},
        {Window(SDL_WINDOWEVENT_RESTORED), {T::Restored}},
        {Window(SDL_WINDOWEVENT_SIZE_CHANGED), {T::Resized}},
        {Window(SDL_WINDOWEVENT_CLOSE), {T::CloseRequested}},
        {Window(SDL_WINDOWEVENT_MOVED), {}},
        {quit, {T::CloseRequested}},
        {reset, {T::RenderReset}},
        {background, {T::Minimized}},
        {foreground, {T::Restored}},
        {Key(SDL_KEYDOWN, SDLK_ESCAPE), {T::KeyDown}},
        {Key(SDL_KEYUP, SDLK_F11), {T::KeyUp}},
    };
    for (const Case& c : cases) {
        SdlEventTranslator translator;
        PlatformEvents events;
        // The return value tells whether the event produced anything, so it must be false for the
        // moved window.
        EXPECT_EQ(translator.Translate(c.event, events), !c.expected.empty());
        EXPECT_EQ(Types(events), c.expected) << "event type " << c.event.type;
        EXPECT_EQ(events.closeRequested, c.expected == std::vector{T::CloseRequested});
    }
    SdlEventTranslator translator;
    PlatformEvents events;
    // A repeat from a held key is passed on with its flag set, not swallowed, so readers can tell
    // it from a first press.
    translator.Translate(Key(SDL_KEYDOWN, SDLK_a, true), events);
    ASSERT_EQ(events.events.size(), 1u);
    EXPECT_EQ(events.events[0].key, SDLK_a);
    EXPECT_TRUE(events.events[0].repeat);
}

// Drawing onto the window surface nothing maps positions for us: window points (mouse) and
// 0..1 of the whole window (fingers) must land on the same design pixels the picture shows.
TEST(SdlEventTranslator, MapsWindowPositionsThroughTheLetterboxWithoutARenderer) {
    struct Case {
        std::string name;
        Vector2 window;                   // points
        Vector2 output;                   // pixels
        Vector2 mouse;                    // window points
        Vector2 design;                   // expected
    };
    // Side bars: 1600 x 720 scales the design by 720 / 1080 = 2/3, so the picture is 1280 wide
    // with bars of 160. Window x 0 gives (0 - 160) / (2/3) = -240: spots in the bars fall outside
    // the design area and are not clamped. High-DPI: point 160 is first doubled to pixel 320, and
    // 320 / (2/3) = 480.
    const std::vector<Case> cases = {
        {"16:9, centre", {1280, 720}, {1280, 720}, {640, 360}, {960, 540}},
        {"16:9, far corner", {1280, 720}, {1280, 720}, {1280, 720}, {1920, 1080}},
        {"side bars, design edge", {1600, 720}, {1600, 720}, {160, 0}, {0, 0}},
        {"side bars, in the left bar", {1600, 720}, {1600, 720}, {0, 360}, {-240, 540}},
        {"bars above and below, design top", {1280, 1000}, {1280, 1000}, {640, 140}, {960, 0}},
        {"bars above and below, in the bottom bar", {1280, 1000}, {1280, 1000}, {0, 1000}, {0, 1290}},
        {"high-DPI, output twice the points", {640, 360}, {1280, 720}, {160, 90}, {480, 270}},
        {"high-DPI with side bars", {800, 360}, {1600, 720}, {80, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SdlEventTranslator translator;
        // The letterbox is fitted to output pixels while the mouse arrives in points, so the
        // mapping needs both sizes.
        translator.SetWindowMapping(WindowMapping{Letterbox::Fit(c.output), c.window, c.output});
        PlatformEvents events;
        ASSERT_TRUE(translator.Translate(Mouse(SDL_MOUSEMOTION, int(c.mouse.x), int(c.mouse.y)), events));
        // The 2/3 scale has no exact float value, hence the tolerance.
        EXPECT_NEAR(events.pointerPosition.x, c.design.x, 0.01f);
        EXPECT_NEAR(events.pointerPosition.y, c.design.y, 0.01f);

        // The same spot touched: fingers come as fractions of the whole window.
        PlatformEvents touched;
        // The same translator can be used again because a mouse move holds nothing, which leaves
        // the pointer free for the finger. Dividing by the window size in points gives SDL's
        // fraction: 160 / 1600 = 0.1, the left edge of the picture.
        ASSERT_TRUE(translator.Translate(
            Finger(SDL_FINGERDOWN, c.mouse.x / c.window.x, c.mouse.y / c.window.y), touched));
        EXPECT_NEAR(touched.pointerPosition.x, c.design.x, 0.01f);
        EXPECT_NEAR(touched.pointerPosition.y, c.design.y, 0.01f);
    }
}

}  // namespace
}  // namespace engine
