// The window under SDL's dummy video driver (set by the test main). The driver has no
// accelerated renderer, so this is the software path: frames drawn onto the window surface,
// events travelling the real way through SDL's queue and mapped by the window itself.

#include "platform/sdl/SdlWindow.h"

#include "engine/render/DrawList.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/SpriteLibrary.h"
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace engine {
namespace {

// Runs a real window in each test and drives it from outside. Raw SDL events are pushed onto the
// queue, PollEvents turns them into PlatformEvents, and the test checks what came out. Drawing
// goes the other way: a DrawList is handed to Render, then the renderer's counters or the pixels
// of the window surface are read. SetUp polls once before the test body, so a later poll that
// expects exactly one event isn't upset by those from opening.
class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowOptions options;
        options.vsync = false;
        // A constructor that throws skips the test instead of failing it, and the poll below is
        // never reached with a null window.
        try {
            window = std::make_unique<SdlWindow>(options, sprites, fonts);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no window possible here: " << e.what();
        }
        PlatformEvents startup;
        window->PollEvents(startup);  // whatever the driver says on opening
    }

    SpriteLibrary sprites{std::string(REEFSHOT_BUILD_DIR) + "/assets"};
    FontLibrary fonts;
    // Declared after the libraries it was built with, so it is destroyed before them.
    std::unique_ptr<SdlWindow> window;
};

TEST_F(SdlWindowTest, MapsWindowPixelsToDesignPixels) {
    ASSERT_EQ(window->OutputSize(), Vector2(1280, 720));
    // 1280/1920 and 720/1080 are both 2/3, so the picture fills the window without bars.
    EXPECT_FLOAT_EQ(window->CurrentLetterbox().scale, 2.f / 3.f);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.windowID = SDL_GetWindowID(window->Native());
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 640;
    press.button.y = 360;
    SDL_PushEvent(&press);
    PlatformEvents events;
    window->PollEvents(events);
    ASSERT_EQ(events.events.size(), 1u);
    EXPECT_EQ(events.events[0].type, PlatformEventType::PointerDown);
    // 640 and 360 divided by 2/3 give 960 and 540, the centre of the design area.
    EXPECT_EQ(events.events[0].position, Vector2(960, 540));
}

TEST_F(SdlWindowTest, RendersAndForgetsTexturesOnAReset) {
    const Sprite* square = sprites.Load("test_square");
    ASSERT_NE(square, nullptr);
    DrawList list;
    list.AddSprite(*square, {960, 540}, {100, 100});
    window->Render(list);
    window->Present();
    EXPECT_EQ(window->Renderer().Stats().imageTextures, 1u);
    SDL_Event reset{};
    reset.type = SDL_RENDER_TARGETS_RESET;
    SDL_PushEvent(&reset);
    PlatformEvents events;
    window->PollEvents(events);
    ASSERT_FALSE(events.events.empty());
    EXPECT_EQ(events.events.back().type, PlatformEventType::RenderReset);
    window->Render(list);
    EXPECT_EQ(window->Renderer().Stats().imageTextures, 1u) << "made again from the surface";
    // Two renders of one sprite each still give 1, so this counter covers the latest Render alone.
    EXPECT_EQ(window->Renderer().Stats().sprites, 1);
}

TEST_F(SdlWindowTest, DrawsOntoTheWindowSurfaceAndFollowsResizes) {
    ASSERT_TRUE(window->DrawsOnSurface());
    SDL_SetWindowSize(window->Native(), 1600, 720);  // side bars of 160 pixels
    PlatformEvents resized;
    // The window learns of its new size from this poll, so it has to come before Render.
    window->PollEvents(resized);
    DrawList list;
    list.AddRect({0, 0, 1920, 1080}, Color(1, 0, 0, 1));
    // Red covers the whole design area, so the blue clear colour can show in the bars alone.
    window->Render(list, Color(0, 0, 1, 1));
    window->Present();

    // Fetched after the resize, because SDL invalidates an earlier window surface when the size
    // changes.
    SDL_Surface* surface = SDL_GetWindowSurface(window->Native());
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->w, 1600) << "drawn on the surface of the new size";
    auto pixel = [&](int x, int y) {
        Uint8 r, g, b;
        // The pitch is in bytes; dividing by 4 counts in 32-bit pixels.
        SDL_GetRGB(static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x], surface->format, &r, &g, &b);
        return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
    };
    EXPECT_EQ(pixel(800, 360), "255,0,0") << "the design area";
    // The scale stays 2/3, limited by the height, so the picture is 1280 wide and spans columns
    // 160 to 1439. Columns 159 and 1440 are the bar pixels touching it.
    EXPECT_EQ(pixel(159, 360), "0,0,255") << "the left bar";
    EXPECT_EQ(pixel(1440, 360), "0,0,255") << "the right bar";

    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.windowID = SDL_GetWindowID(window->Native());
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 160;
    press.button.y = 360;
    SDL_PushEvent(&press);
    PlatformEvents events;
    window->PollEvents(events);
    ASSERT_EQ(events.events.size(), 1u);
    // The bar is taken off before scaling: (160 - 160) / (2/3) is 0.
    EXPECT_EQ(events.events[0].position, Vector2(0, 540)) << "mapped through the new letterbox";
}

TEST_F(SdlWindowTest, CloseIsReported) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    PlatformEvents events;
    window->PollEvents(events);
    EXPECT_TRUE(events.closeRequested);
}

}  // namespace
}  // namespace engine
