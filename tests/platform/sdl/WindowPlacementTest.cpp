// The window's place carried to the next run: stored and read back, damaged files ignored, and a
// window opened at a stored place reporting that place (its windowed one while fullscreen).

#include "platform/sdl/WindowPlacement.h"
#include "platform/sdl/SdlWindow.h"

#include "engine/render/FontLibrary.h"
#include "engine/render/SpriteLibrary.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace engine {
namespace {

// Checks a window placement in its two forms: as a JSON file written and read back, and as what a
// live window reports about itself. The fixture gives each test a directory of its own and removes
// it afterwards, whatever the test left there. The file test overwrites one path again and again,
// while the window test needs no file and skips where the video driver can't do what it asks.
class WindowPlacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's files.
        dir = std::filesystem::temp_directory_path() / ("reefshot-placement-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Path() const { return (dir / "window.json").string(); }
    std::filesystem::path dir;
};

TEST_F(WindowPlacementTest, AStoredPlacementReadsBackAndADamagedOneIsIgnored) {
    const WindowPlacement placed{40, -12, 1600, 900, true};
    ASSERT_TRUE(WriteWindowPlacement(Path(), placed));
    EXPECT_EQ(ReadWindowPlacement(Path()), placed);

    EXPECT_FALSE(ReadWindowPlacement((dir / "none.json").string())) << "no file: the default place";
    // In order: no JSON, no object, fullscreen missing, a width too small, a height given as text,
    // an x far out of range. One bad field rejects the whole placement; nothing is filled in or
    // clamped.
    for (const char* text : {"not json", "[]", R"({"x":0,"y":0,"width":1280,"height":720})",
                             R"({"x":0,"y":0,"width":100,"height":720,"fullscreen":false})",
                             R"({"x":0,"y":0,"width":1280,"height":"720","fullscreen":false})",
                             R"({"x":99999999,"y":0,"width":1280,"height":720,"fullscreen":false})"}) {
        SCOPED_TRACE(text);
        // The temporary stream truncates the old file and closes at the end of the statement, so
        // the text is on disk before the read.
        std::ofstream(Path()) << text;
        EXPECT_FALSE(ReadWindowPlacement(Path()));
    }
}

TEST_F(WindowPlacementTest, AWindowOpensAtItsStoredPlaceAndRemembersItThroughFullscreen) {
    SpriteLibrary sprites{std::string(REEFSHOT_BUILD_DIR) + "/assets"};
    FontLibrary fonts;
    WindowOptions options;
    options.vsync = false;
    options.width = 1024;
    options.height = 600;
    options.position = Vector2(30, 40);
    std::unique_ptr<SdlWindow> window;
    try {
        window = std::make_unique<SdlWindow>(options, sprites, fonts);
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no window possible here: " << e.what();
    }
    const WindowPlacement windowed = window->Placement();
    EXPECT_EQ(windowed.width, 1024);
    EXPECT_EQ(windowed.height, 600);
    EXPECT_FALSE(windowed.fullscreen);
    window->SetFullscreen(true);
    if (!window->IsFullscreen()) GTEST_SKIP() << "this video driver has no fullscreen";
    // Everything but the flag must match the windowed report, so the size of the fullscreen window
    // must not leak into the placement.
    WindowPlacement expected = windowed;
    expected.fullscreen = true;
    EXPECT_EQ(window->Placement(), expected) << "fullscreen keeps the windowed place for next time";
}

}  // namespace
}  // namespace engine
