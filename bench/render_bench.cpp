// Drawing cost at 1280x720, against the plain way to do the same work with SDL.
//  - Software path: the engine's canvas (bilinear, premultiplied) beside SDL's own software
//    renderer drawing the same rotated sprites at the same output sizes, with no logical size
//    (its fast path), once with nearest and once with linear sampling. Sprite sizes are the
//    game's: 64 design pixels (coins, bullets) and 240x150 (fish).
//  - Texture path (what a window with a renderer uses): the engine's SdlRenderer on an
//    SDL_Renderer (the software driver here) beside plain SDL_RenderCopyEx calls on the same
//    renderer set up the same way (logical size 1920x1080, linear textures).
#include "engine/render/DrawList.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLibrary.h"
#include "platform/headless/OffscreenTarget.h"
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using namespace engine;

struct Placement {
    float x, y, angle;
};

Placement PlacementOf(int i) {
    return {float((i * 197) % 1920), float((i * 113) % 1080), float((i * 37) % 360)};
}

// The build's assets folder: bench/bench_render_bench lives beside it in the build folder.
std::string AssetsRoot() {
    if (const char* env = std::getenv("REEFSHOT_ASSETS")) return env;
    std::string root = "assets";
    if (char* base = SDL_GetBasePath()) {
        root = std::string(base) + "../assets";
        SDL_free(base);
    }
    return root;
}

// Sprite sets like the game's: many small sprites (coins, bullets), or fewer big fish.
struct SpriteSet {
    int count;
    float width, height;  // design pixels
};
SpriteSet SetOf(const benchmark::State& state) {
    return state.range(0) == 0 ? SpriteSet{1000, 64, 64} : SpriteSet{150, 240, 150};
}
// The engine's canvas draws rows on a few threads: CPU time is the whole process's, so the
// ratios count every thread's work, not just the caller's.
void SpriteSets(benchmark::internal::Benchmark* b) {
    b->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
}

// A private copy of a shipped sprite's pixels, for the plain-SDL baselines.
SDL_Surface* CopyOfSprite(const char* name) {
    SpriteLibrary sprites(AssetsRoot());
    const Sprite* sprite = sprites.Load(name);
    SDL_Surface* pixels = sprite ? SpriteLibrary::Pixels(*sprite->image) : nullptr;
    return pixels ? SDL_DuplicateSurface(pixels) : nullptr;
}

void BM_Soft_Engine(benchmark::State& state) {
    const SpriteSet set = SetOf(state);
    SpriteLibrary sprites(AssetsRoot());
    FontLibrary fonts;
    const Sprite* coin = sprites.Load("coin_icon");
    if (!coin) {
        state.SkipWithError("coin_icon sprite missing (set REEFSHOT_ASSETS to the build's assets folder)");
        return;
    }
    OffscreenTarget target(sprites, fonts, 1280, 720);
    DrawList list;
    for (auto _ : state) {
        list.Clear();
        for (int i = 0; i < set.count; ++i) {
            Placement p = PlacementOf(i);
            list.AddSprite(*coin, {p.x, p.y}, {set.width, set.height}, p.angle);
        }
        target.Render(list);
        benchmark::DoNotOptimize(target.Surface()->pixels);
    }
    state.SetItemsProcessed(state.iterations() * set.count);
}
BENCHMARK(BM_Soft_Engine)->Apply(SpriteSets);

// Plain SDL software drawing: output coordinates computed by hand, no logical size.
void PlainSdlSoftware(benchmark::State& state, SDL_ScaleMode mode) {
    const SpriteSet set = SetOf(state);
    SDL_Surface* image = CopyOfSprite("coin_icon");
    if (!image) {
        state.SkipWithError("coin_icon sprite missing (set REEFSHOT_ASSETS to the build's assets folder)");
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, image);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, mode);
    constexpr float kScale = 1280.0f / 1920.0f;
    const float w = set.width * kScale, h = set.height * kScale;
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < set.count; ++i) {
            Placement p = PlacementOf(i);
            const SDL_FRect dst{p.x * kScale - w / 2, p.y * kScale - h / 2, w, h};
            SDL_RenderCopyExF(renderer, texture, nullptr, &dst, -double(p.angle), nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(renderer);
        benchmark::DoNotOptimize(surface->pixels);
    }
    state.SetItemsProcessed(state.iterations() * set.count);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    SDL_FreeSurface(image);
}
void BM_Soft_SdlNearest(benchmark::State& state) { PlainSdlSoftware(state, SDL_ScaleModeNearest); }
void BM_Soft_SdlLinear(benchmark::State& state) { PlainSdlSoftware(state, SDL_ScaleModeLinear); }
BENCHMARK(BM_Soft_SdlNearest)->Apply(SpriteSets);
BENCHMARK(BM_Soft_SdlLinear)->Apply(SpriteSets);

// The engine's texture path: SdlRenderer issuing the draw list to an SDL_Renderer.
void BM_Texture_Engine(benchmark::State& state) {
    const SpriteSet set = SetOf(state);
    SpriteLibrary sprites(AssetsRoot());
    FontLibrary fonts;
    const Sprite* coin = sprites.Load("coin_icon");
    if (!coin) {
        state.SkipWithError("coin_icon sprite missing (set REEFSHOT_ASSETS to the build's assets folder)");
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        SdlRenderer drawer(renderer, sprites, fonts);
        DrawList list;
        for (auto _ : state) {
            list.Clear();
            for (int i = 0; i < set.count; ++i) {
                Placement p = PlacementOf(i);
                list.AddSprite(*coin, {p.x, p.y}, {set.width, set.height}, p.angle);
            }
            drawer.Clear(Color::Black());
            drawer.Render(list);
            SDL_RenderPresent(renderer);
            benchmark::DoNotOptimize(surface->pixels);
        }
    }
    state.SetItemsProcessed(state.iterations() * set.count);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_Texture_Engine)->Apply(SpriteSets);

// Plain SDL_RenderCopyEx on a renderer set up as the engine sets up its own.
void BM_Texture_SdlRenderCopyEx(benchmark::State& state) {
    const SpriteSet set = SetOf(state);
    SDL_Surface* image = CopyOfSprite("coin_icon");
    if (!image) {
        state.SkipWithError("coin_icon sprite missing (set REEFSHOT_ASSETS to the build's assets folder)");
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_RenderSetLogicalSize(renderer, 1920, 1080);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, image);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < set.count; ++i) {
            Placement p = PlacementOf(i);
            const SDL_FRect dst{p.x - set.width / 2, p.y - set.height / 2, set.width, set.height};
            SDL_RenderCopyExF(renderer, texture, nullptr, &dst, -double(p.angle), nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(renderer);
        benchmark::DoNotOptimize(surface->pixels);
    }
    state.SetItemsProcessed(state.iterations() * set.count);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    SDL_FreeSurface(image);
}
BENCHMARK(BM_Texture_SdlRenderCopyEx)->Apply(SpriteSets);

// Roughly what a busy game frame holds: an opaque full-screen background, 40 swimming fish
// (turned, some translucent), 120 coins and bullets, a HUD of panels, bars, icons and outlined
// texts. Aim: within 5 ms of wall time ("Time"; rows are drawn on a few threads), its CPU time
// (all threads) shown beside it.
void BM_DrawList_TypicalFrame(benchmark::State& state) {
    SpriteLibrary sprites(AssetsRoot());
    FontLibrary fonts;
    const Sprite* coin = sprites.Load("coin_icon");
    const Sprite* square = sprites.Load("test_square");
    if (!coin || !square) {
        state.SkipWithError("sprites missing (set REEFSHOT_ASSETS to the build's assets folder)");
        return;
    }
    SDL_Surface* sea = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 1080; ++y)
        for (int x = 0; x < 1920; ++x)
            static_cast<Uint32*>(sea->pixels)[y * sea->pitch / 4 + x] = 0xFF000000u | Uint32(20 + y / 12) << 8 | Uint32(60 + y / 6 + x / 40);
    const Sprite* background = sprites.AddSurface("bench_sea", sea);
    OffscreenTarget target(sprites, fonts, 1280, 720);
    DrawList list;
    TextStyle label;
    label.fontSize = 44;
    label.bold = true;
    label.align = TextAlign::Center;
    label.valign = TextVAlign::Middle;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        list.Clear();
        list.AddSprite(*background, {960, 540}, {1920, 1080});
        for (int i = 0; i < 40; ++i) {
            Placement p = PlacementOf(i * 7 + 3);
            float angle = p.angle + float(frame % 360);
            list.AddSprite(*coin, {p.x, p.y}, {240, 150}, angle, Color(1, 1, 1, i % 4 == 0 ? 0.6f : 1.f));
        }
        for (int i = 0; i < 120; ++i) {
            Placement p = PlacementOf(i + 500);
            list.AddSprite(*coin, {p.x, p.y}, {48, 48}, p.angle);
        }
        list.AddRoundedRect({20, 20, 620, 120}, 30, Color(0, 0, 0, 0.5f));
        list.AddRoundedRect({1280, 20, 620, 120}, 30, Color(0, 0, 0, 0.5f));
        SpriteDraw& bar = list.AddSprite(*square, {960, 60}, {500, 40}, 0, Color::Hex(0x3ad16b));
        bar.fill = FillMethod::Horizontal;
        bar.fillAmount = 0.5f + 0.5f * std::sin(float(frame) * 0.05f);
        for (int i = 0; i < 8; ++i) list.AddSprite(*coin, {float(200 + i * 200), 1000}, {110, 110}, 0);
        for (int i = 0; i < 12; ++i) {
            TextDraw& t = list.AddText(i == 0 ? "<sprite index=0>X15000" : (i % 2 ? "Tiếng Việt" : "Bạn nhận được"),
                                       {float(40 + (i % 3) * 620), float(160 + (i / 3) * 90), 600, 80}, label,
                                       Color::Hex(0xffe066));
            t.outlineWidth = 3;
            t.outlineColor = Color::Hex(0x3b1d00);
        }
        target.Render(list);
        benchmark::DoNotOptimize(target.Surface()->pixels);
    }
}
BENCHMARK(BM_DrawList_TypicalFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
