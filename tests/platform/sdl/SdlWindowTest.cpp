// The window under SDL's dummy video driver (set by the test main): no picture is read back,
// but events travel the real way, through SDL's queue and its renderer's logical mapping.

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

class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowOptions options;
        options.vsync = false;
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
    std::unique_ptr<SdlWindow> window;
};

TEST_F(SdlWindowTest, MapsWindowPixelsToDesignPixels) {
    ASSERT_EQ(window->OutputSize(), Vector2(1280, 720));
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
    EXPECT_EQ(window->Renderer().Stats().sprites, 1);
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
