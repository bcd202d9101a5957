/*
 * Checks the library that turns PNG files into sprites: loading takes the size from the file's
 * header, pixels are decoded when first asked for, and both results and failures are remembered.
 * Tests use the sprites in the build's assets folder or files written to a scratch folder, and
 * watch the log and the decode count to see how often work is done. Several sprites can share one
 * image, and the decoded and grey pixels belong to that image, so they are asked for through it.
 */
#include "engine/render/SpriteLibrary.h"

#include "engine/app/Log.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace engine {
namespace {

const std::string kAssets = std::string(REEFSHOT_BUILD_DIR) + "/assets";

// A scratch assets root holding whatever sprite files a test writes.
class ScratchAssets {
public:
    ScratchAssets() {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        m_root = std::filesystem::temp_directory_path() /
                 ("reefshot_sprites_" + std::to_string(getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_root / "sprites");
    }
    ~ScratchAssets() { std::filesystem::remove_all(m_root); }
    std::string Root() const { return m_root.string(); }
    void Write(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary, so the file is written out and closed by the end of this
        // statement and can be loaded right after.
        std::ofstream(m_root / "sprites" / (name + ".png"), std::ios::binary) << bytes;
    }

private:
    std::filesystem::path m_root;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SpriteLibrary, LoadsShippedSpritesAtNativeSize) {
    SpriteLibrary library(kAssets);
    for (const char* name : {"test_square", "coin_icon"}) {
        SCOPED_TRACE(name);
        const Sprite* sprite = library.Load(name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->PixelSize(), Vector2(64, 64));
        EXPECT_EQ(sprite->rect, Rect(0, 0, 64, 64));
        EXPECT_EQ(sprite->pivot, Vector2(0.5f, 0.5f));
        EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, 108.f);
        EXPECT_FLOAT_EQ(sprite->WorldSize().x, 64.f / 108.f);
        EXPECT_EQ(sprite->image->width, 64);
        EXPECT_EQ(library.Load(name), sprite) << "a second load returns the cached sprite";
    }
    EXPECT_EQ(library.ImageCount(), 2);
}

TEST(SpriteLibrary, MissingFileIsNamedInTheErrorAndNotRetried) {
    SpriteLibrary library(kAssets);
    LogCapture log;
    EXPECT_EQ(library.Load("no_such_sprite"), nullptr);
    const std::string path = library.PathFor("no_such_sprite");
    EXPECT_TRUE(log.Contains(LogLevel::Error, path));
    EXPECT_EQ(library.Load("no_such_sprite"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "a known failure is not read again nor logged again";
    // Load reports a failure by returning null, Require by throwing, and the exception names the
    // path even though the failure was logged earlier.
    try {
        library.Require("no_such_sprite");
        FAIL() << "Require should throw";
    } catch (const MissingAssetError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
}

TEST(SpriteLibrary, UndecodableFilesFailWithTheirNames) {
    ScratchAssets assets;
    const std::string good = ReadFile(kAssets + "/sprites/test_square.png");
    // Stops the test here if the file was not read: the cuts below would otherwise run past the
    // end of a short string.
    ASSERT_GT(good.size(), 100u);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // A PNG header takes 33 bytes and the closing chunk 12. So 60 bytes keep the header whole, and
    // dropping 12 leaves out just the closing chunk. Byte 18 is part of the width, so with it
    // changed the header no longer fits its checksum.
    const Case cases[] = {
        {"garbage", "this is not a picture at all"},
        {"empty", ""},
        {"truncated", good.substr(0, 60)},  // a real PNG header, then nothing
        {"no closing chunk", good.substr(0, good.size() - 12)},
        {"header damaged", good.substr(0, 18) + "\x7f" + good.substr(19)},
    };
    SpriteLibrary library(assets.Root());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        assets.Write(c.name, c.bytes);
        LogCapture log;
        EXPECT_EQ(library.Load(c.name), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, library.PathFor(c.name)));
        EXPECT_THROW(library.Require(c.name), MissingAssetError);
    }
    assets.Write("fine", good);
    EXPECT_NE(library.Load("fine"), nullptr) << "one bad file does not spoil the library";
}

TEST(SpriteLibrary, LoadingReadsOnlyTheHeaderAndDrawingDecodes) {
    SpriteLibrary library(kAssets);
    // The count is shared by all libraries in the process, so the test compares against its value
    // at the start.
    const int before = SpriteLibrary::DecodeCount();
    const Sprite* sprite = library.Load("test_square");
    ASSERT_NE(sprite, nullptr);
    const Sprite* left = library.Define("square_left_half", "test_square", Rect(0, 0, 32, 64));
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(sprite->image->width, 64);
    EXPECT_EQ(left->rect, Rect(0, 0, 32, 64)) << "regions are cut by the header's size";
    EXPECT_EQ(sprite->image->surface, nullptr);
    EXPECT_EQ(SpriteLibrary::DecodeCount(), before) << "nothing decoded before something asks for pixels";

    SDL_Surface* pixels = SpriteLibrary::Pixels(*sprite->image);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->w, 64);
    EXPECT_EQ(pixels->format->format, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_EQ(SpriteLibrary::Pixels(*sprite->image), pixels) << "decoded once, then kept";
    EXPECT_EQ(SpriteLibrary::DecodeCount(), before + 1);
    // Copied out because the surface must not be read once its pixels are released.
    const Uint32 corner = static_cast<const Uint32*>(pixels->pixels)[0];

    SpriteLibrary::ReleasePixels(*sprite->image);
    EXPECT_EQ(sprite->image->surface, nullptr);
    // Compared by content, since the new surface may or may not have the old address.
    SDL_Surface* again = SpriteLibrary::Pixels(*sprite->image);
    ASSERT_NE(again, nullptr) << "released pixels are read again when asked for";
    EXPECT_EQ(static_cast<const Uint32*>(again->pixels)[0], corner);
}

TEST(SpriteLibrary, HeaderSizesMatchTheDecodedPixelsOfEveryShippedSprite) {
    SpriteLibrary library(kAssets);
    // Without this an empty folder would pass with nothing checked.
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kAssets + "/sprites")) {
        if (entry.path().extension() != ".png") continue;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        const Sprite* sprite = library.Load(name);
        ASSERT_NE(sprite, nullptr);
        SDL_Surface* pixels = SpriteLibrary::Pixels(*sprite->image);
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(pixels->w, sprite->image->width);
        EXPECT_EQ(pixels->h, sprite->image->height);
        SpriteLibrary::ReleasePixels(*sprite->image);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST(SpriteLibrary, DamagedPixelsBehindAGoodHeaderFailOnceWhenDrawn) {
    ScratchAssets assets;
    const std::string good = ReadFile(kAssets + "/sprites/test_square.png");
    // The first 33 bytes are the signature and the whole header chunk; the last 12 are the closing
    // chunk. What lies between is replaced by zeros, so loading succeeds and the damage shows when
    // decoding.
    const std::string header = good.substr(0, 33), end = good.substr(good.size() - 12);
    assets.Write("scrambled", header + std::string(200, '\0') + end);
    SpriteLibrary library(assets.Root());
    const Sprite* sprite = library.Load("scrambled");
    ASSERT_NE(sprite, nullptr) << "the header and the closing chunk are whole";
    EXPECT_EQ(sprite->PixelSize(), Vector2(64, 64));
    // Created after Load, so the single error counted below comes from the decode.
    LogCapture log;
    EXPECT_EQ(SpriteLibrary::Pixels(*sprite->image), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, library.PathFor("scrambled")));
    const int decodes = SpriteLibrary::DecodeCount();
    EXPECT_EQ(SpriteLibrary::Pixels(*sprite->image), nullptr);
    EXPECT_EQ(SpriteLibrary::DecodeCount(), decodes) << "a failed decode is not retried";
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(SpriteLibrary::GreySurface(*sprite->image), nullptr);
}

TEST(SpriteLibrary, DefinesRegionsOfAnImageAndClampsBadOnes) {
    SpriteLibrary library(kAssets);
    const Sprite* half = library.Define("square_left", "test_square", Rect(0, 0, 32, 64), {0.5f, 1.f}, 64);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->PixelSize(), Vector2(32, 64));
    EXPECT_EQ(half->pivot, Vector2(0.5f, 1.f));
    EXPECT_EQ(half->image, library.Load("test_square")->image) << "regions share the decoded image";
    EXPECT_FLOAT_EQ(half->WorldSize().y, 1.f);

    LogCapture log;
    // 48 + 32 = 80 goes 16 px past the 64 px image on both axes, so 16x16 remains and a warning is
    // logged.
    const Sprite* outside = library.Define("square_overhang", "test_square", Rect(48, 48, 32, 32));
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(outside->rect, Rect(48, 48, 16, 16));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "clamped"));
    EXPECT_EQ(library.Define("square_left", "test_square"), nullptr) << "names are unique";
    EXPECT_EQ(library.Define("from_nothing", "no_such_sprite"), nullptr);
}

TEST(SpriteLibrary, GreyCopyKeepsAlphaAndUsesLuma) {
    SpriteLibrary library;
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    // Each value holds alpha, red, green and blue from the highest byte down. With a single row
    // the pitch does not matter.
    auto* p = static_cast<Uint32*>(pixels->pixels);
    p[0] = 0xFFFF0000;  // opaque red
    p[1] = 0x8000FF00;  // half-transparent green
    const Sprite* sprite = library.AddSurface("two_pixels", pixels);
    ASSERT_NE(sprite, nullptr);
    SDL_Surface* grey = SpriteLibrary::GreySurface(*sprite->image);
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(SpriteLibrary::GreySurface(*sprite->image), grey) << "made once";
    const auto* g = static_cast<const Uint32*>(grey->pixels);
    // All three colour bytes hold the same luma, 0x4D = 77 for red and 0x95 = 149 for green. The
    // exact bytes are expected, so a change in weights or rounding shows up here.
    EXPECT_EQ(g[0], 0xFF4D4D4Du);  // 0.30 * 255
    EXPECT_EQ(g[1], 0x80959595u);  // 0.59 * 255, alpha kept
    EXPECT_EQ(static_cast<const Uint32*>(sprite->image->surface->pixels)[0], 0xFFFF0000u) << "the colour pixels stay";
}

// Plain files decode straight into a caller's rows: the same values as the decoded pixels, each
// row where the pitch puts it and nothing written past its width.
TEST(SpriteLibrary, DirectDecodeGivesTheDecodedPixelsOfEveryShippedSprite) {
    SpriteLibrary library(kAssets);
    int direct = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kAssets + "/sprites")) {
        if (entry.path().extension() != ".png") continue;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        const Sprite* sprite = library.Load(name);
        ASSERT_NE(sprite, nullptr);
        const SpriteImage& image = *sprite->image;
        // Three spare pixels end each row, 67 for a width of 64. They are filled with a marker
        // value, so a decoder that ignores the pitch or writes too far is caught. This pitch
        // counts pixels, not bytes.
        const int pitch = image.width + 3;
        constexpr uint32_t kUntouched = 0x12345678;
        std::vector<uint32_t> rows(size_t(pitch) * size_t(image.height), kUntouched);
        // False means the file was not decoded directly; such sprites are skipped, and the check
        // on direct at the end makes sure that not all of them were.
        if (!SpriteLibrary::DecodeInto(image, rows.data(), pitch)) continue;
        ++direct;
        SDL_Surface* pixels = SpriteLibrary::Pixels(image);
        ASSERT_NE(pixels, nullptr);
        int differing = 0, overwritten = 0;
        for (int y = 0; y < image.height; ++y) {
            // The surface's pitch is in bytes, so the row is found through a byte pointer before
            // it is read as pixels.
            const auto* expected = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels->pixels) + y * pixels->pitch);
            for (int x = 0; x < image.width; ++x) differing += rows[size_t(y) * pitch + x] != expected[x];
            for (int x = image.width; x < pitch; ++x) overwritten += rows[size_t(y) * pitch + x] != kUntouched;
        }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(overwritten, 0);
        SpriteLibrary::ReleasePixels(image);
    }
    EXPECT_GT(direct, 0) << "the shipped sprites are plain files";
}

TEST(SpriteLibrary, DirectDecodeOfDamagedPixelsFailsOnce) {
    ScratchAssets assets;
    const std::string good = ReadFile(kAssets + "/sprites/test_square.png");
    const std::string header = good.substr(0, 33), end = good.substr(good.size() - 12);
    assets.Write("scrambled", header + std::string(200, '\0') + end);
    SpriteLibrary library(assets.Root());
    const Sprite* sprite = library.Load("scrambled");
    ASSERT_NE(sprite, nullptr);
    LogCapture log;
    // The header is whole, so the image's size is 64x64 and this buffer fits it.
    std::vector<uint32_t> rows(64 * 64);
    EXPECT_FALSE(SpriteLibrary::DecodeInto(*sprite->image, rows.data(), 64));
    // The failed direct decode is remembered with the image, so asking for the pixels fails too
    // and adds no second error line.
    EXPECT_EQ(SpriteLibrary::Pixels(*sprite->image), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "one error line, whichever decoder found the damage";
}

}  // namespace
}  // namespace engine
