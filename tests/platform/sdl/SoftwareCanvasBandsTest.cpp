// Drawing recorded and replayed on bands of rows by several threads must give exactly the
// pixels of drawing call by call: clips changed between calls, shapes crossing band edges,
// translucent and additive blending over what earlier calls left.

#include "platform/sdl/RowWorkers.h"
#include "platform/sdl/SoftwareCanvas.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace engine {
namespace {

struct Picture {
    SDL_Surface* surface;
    Picture() : surface(SDL_CreateRGBSurfaceWithFormat(0, 257, 181, 32, SDL_PIXELFORMAT_ARGB8888)) {
        SDL_FillRect(surface, nullptr, 0xff102030u);
    }
    ~Picture() { SDL_FreeSurface(surface); }
    const uint32_t* Pixels() const { return static_cast<const uint32_t*>(surface->pixels); }
};

// A premultiplied 13 x 9 image with a padded border, some of it translucent.
struct Texture {
    static constexpr int kW = 13, kH = 9, kPad = 2, kPitch = kW + 2 * kPad;
    std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(kPitch) * (kH + 2 * kPad));
    CanvasImage view;
    explicit Texture(bool opaque) {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const uint32_t a = opaque ? 255u : uint32_t(60 + (x * 13 + y * 7) % 196);
                const uint32_t r = (x * 19) % 256 * a / 255, g = (y * 29) % 256 * a / 255, b = ((x + y) * 11) % 256 * a / 255;
                pixels[size_t(y + kPad) * kPitch + size_t(x + kPad)] = a << 24 | r << 16 | g << 8 | b;
            }
        view.pixels = pixels.data() + kPad * kPitch + kPad;
        view.pitch = kPitch;
        view.width = kW;
        view.height = kH;
        view.opaque = opaque;
        view.padding = kPad;
        ReplicateEdges(pixels.data() + kPad * kPitch + kPad, kPitch, kW, kH, kPad);
    }
};

void DrawScene(SoftwareCanvas& canvas, const Texture& soft, const Texture& solid) {
    canvas.FillRect(-5, 10.4f, 300, 60.6f, Color(0.2f, 0.6f, 0.9f, 1));
    canvas.FillRect(20.5f, 5, 140, 170, Color(1, 0.5f, 0, 0.4f));
    canvas.FillRect(30, 30, 90, 150, Color(0.3f, 0.3f, 0.1f, 0.5f), true);
    const Vector2 tri[3] = {{10, 170}, {128.3f, 2.7f}, {250, 150}};
    canvas.FillPolygon(tri, 3, Color(0, 1, 0, 0.5f), Color(1, 0, 1, 0.8f), true, 1, 20, 160);
    canvas.SetClip(40, 25, 200, 140);
    for (int i = 0; i < 6; ++i) {
        const float a = float(i) * 0.7f, c = std::cos(a), s = std::sin(a);
        const float cx = 40.f + float(i) * 33.f, cy = 30.f + float(i) * 21.f, w = 40, h = 28;
        const Vector2 quad[4] = {{cx - c * w + s * h, cy - s * w - c * h}, {cx + c * w + s * h, cy + s * w - c * h},
                                 {cx + c * w - s * h, cy + s * w + c * h}, {cx - c * w - s * h, cy - s * w + c * h}};
        // Output pixel -> texel: undo the turn and the scale of the quad above.
        const float kx = float(Texture::kW) / (2 * w), ky = float(Texture::kH) / (2 * h);
        const TexelMap map{c * kx, s * kx, -(c * cx + s * cy) * kx + Texture::kW / 2.f,
                           -s * ky, c * ky, (s * cx - c * cy) * ky + Texture::kH / 2.f};
        CanvasTint tint = i % 2 ? CanvasTint::From(Color(1, 0.8f, 0.6f, 0.7f)) : CanvasTint{};
        canvas.DrawImage(i % 3 ? soft.view : solid.view, quad, 4, map, {0, 0, Texture::kW, Texture::kH}, tint, i == 4);
    }
    canvas.ResetClip();
    canvas.BlitImage(soft.view, 100, 77, CanvasTint{});
    canvas.BlitImage(solid.view, 240, 170, CanvasTint{});  // half off the picture
    canvas.SetClip(0, 88, 257, 93);                          // a strip inside one band and across another
    canvas.FillRect(0, 0, 257, 181, Color(1, 1, 1, 0.25f));
    canvas.BlitImage(solid.view, 5, 85, CanvasTint::From(Color(0.5f, 1, 1, 1)));
}

TEST(SoftwareCanvasBands, DrawingOnRowBandsMatchesDrawingCallByCall) {
    const Texture soft(false), solid(true);
    Picture direct;
    {
        SoftwareCanvas canvas(direct.surface);
        DrawScene(canvas, soft, solid);
    }
    for (int helpers : {0, 1, 3}) {
        SCOPED_TRACE(helpers);
        RowWorkers workers(helpers);
        Picture banded;
        SoftwareCanvas canvas(banded.surface);
        canvas.SetWorkers(&workers);
        DrawScene(canvas, soft, solid);
        DrawScene(canvas, soft, solid);  // the second pass blends over the first before any flush
        canvas.Flush();
        Picture twice;
        {
            SoftwareCanvas reference(twice.surface);
            DrawScene(reference, soft, solid);
            DrawScene(reference, soft, solid);
        }
        int differing = 0;
        for (int i = 0; i < banded.surface->w * banded.surface->h; ++i) differing += banded.Pixels()[i] != twice.Pixels()[i];
        EXPECT_EQ(differing, 0);
    }
    int touched = 0;  // the scene really draws: most pixels moved off the background
    for (int i = 0; i < direct.surface->w * direct.surface->h; ++i) touched += direct.Pixels()[i] != 0xff102030u;
    EXPECT_GT(touched, direct.surface->w * direct.surface->h / 2);
}

TEST(RowWorkers, RunsEveryTaskOnceWhateverTheThreads) {
    for (int helpers : {0, 1, 3}) {
        SCOPED_TRACE(helpers);
        RowWorkers workers(helpers);
        for (int tasks : {0, 1, 7, 64}) {
            std::vector<std::atomic<int>> runs(static_cast<size_t>(tasks));
            workers.Run(tasks, [&](int i) { ++runs[static_cast<size_t>(i)]; });
            for (int i = 0; i < tasks; ++i) EXPECT_EQ(runs[static_cast<size_t>(i)].load(), 1) << tasks << " tasks, task " << i;
        }
    }
}

}  // namespace
}  // namespace engine
