// Cost of a frame's component updates and of drawing the world.
//
// BM_Update_Engine_1000: one engine frame (Engine::Step) of a scene of 1,000 objects, each with
// a component whose Update moves its transform along a small sin/cos wobble and a
// SpriteRenderer. BM_Update_FlatBaseline_1000 does the same arithmetic over a plain array of
// positions. The engine should cost no more than twice the flat loop.
//
// BM_BuildFrame_World_1000: the draw list of 1,000 on-screen sprites (what the renderer is handed
// each frame). BM_Sandbox_Offscreen_1280x720: a whole picture of the sandbox scene, built and
// rasterised offscreen at 1280 x 720; a game frame should take under 8 ms.

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"
#include "platform/headless/OffscreenTarget.h"
#include "scenes/SandboxScene.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kObjects = 1000;

// The shared arithmetic: a point wobbling about its home.
inline engine::Vector3 Wobble(engine::Vector3 home, float phase, float time) {
    return {home.x + 0.5f * std::sin(1.3f * time + phase), home.y + 0.5f * std::cos(0.7f * time + phase), home.z};
}

inline engine::Vector3 HomeOf(int i) {
    return {-8.0f + 16.0f * static_cast<float>(i % 40) / 39.0f, -4.5f + 9.0f * static_cast<float>(i / 40) / 24.0f, 0};
}

class Wobbler : public engine::Component {
public:
    Wobbler(engine::Vector3 home, float phase) : m_home(home), m_phase(phase) {}
    void Update() override { transform().SetPosition(Wobble(m_home, m_phase, engine::Time::time())); }

private:
    engine::Vector3 m_home;
    float m_phase;
};

// A 32 x 32 sprite made in memory, so the benchmarks need no asset files.
const engine::Sprite& BenchSprite(engine::RenderSystem& render) {
    if (const engine::Sprite* s = render.sprites().Find("bench_square")) return *s;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(surface, nullptr, 0xffffffff);
    return *render.sprites().AddSurface("bench_square", surface);
}

struct WobblingScene {
    WobblingScene() {
        render.MakeCurrent();
        const engine::Sprite& sprite = BenchSprite(render);
        for (int i = 0; i < kObjects; ++i) {
            engine::GameObject* go = engine::GameObject::Create("wobbler");
            go->AddComponent<Wobbler>(HomeOf(i), 0.01f * static_cast<float>(i));
            go->AddComponent<engine::SpriteRenderer>(&sprite).SetSortingOrder(i % 4);
        }
        engine.Step(kFrame);  // Start runs on the first frame; measure steady frames only
    }
    engine::RenderSystem render{std::filesystem::temp_directory_path().string()};
    engine::Engine engine;
};

void BM_Update_Engine_1000(benchmark::State& state) {
    WobblingScene scene;
    for (auto _ : state) scene.engine.Step(kFrame);
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_Update_Engine_1000);

void BM_Update_FlatBaseline_1000(benchmark::State& state) {
    struct Mover {
        engine::Vector3 home;
        float phase;
        engine::Vector3 position;
    };
    std::vector<Mover> movers;
    for (int i = 0; i < kObjects; ++i) movers.push_back({HomeOf(i), 0.01f * static_cast<float>(i), {}});
    double time = 0;
    for (auto _ : state) {
        time += kFrame;
        const float t = static_cast<float>(time);
        for (Mover& m : movers) m.position = Wobble(m.home, m.phase, t);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(movers.data());
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_Update_FlatBaseline_1000);

void BM_BuildFrame_World_1000(benchmark::State& state) {
    WobblingScene scene;
    engine::DrawList list;
    scene.render.BuildFrame(list);  // grow the list's storage once
    for (auto _ : state) {
        scene.render.BuildFrame(list);
        benchmark::DoNotOptimize(list.Size());
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_BuildFrame_World_1000);

void BM_Sandbox_Offscreen_1280x720(benchmark::State& state) {
    // The shipped assets sit beside the build's programs: <build>/assets, one folder up from here.
    std::filesystem::path assets = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "assets";
    engine::Application::ConfigurePaths(std::nullopt, assets.string());
    auto render = std::make_unique<engine::RenderSystem>(assets.string());
    render->MakeCurrent();
    auto eng = std::make_unique<engine::Engine>();
    engine::EventSystem::Install(*eng);
    engine::TweenManager::Install(*eng);
    scenes::RegisterSandboxScene();
    eng->LoadSceneNow(scenes::kSandboxScene);
    eng->Run(2.0, kFrame);
    engine::OffscreenTarget target(render->sprites(), render->fonts(), 1280, 720);
    engine::DrawList list;
    for (auto _ : state) {
        render->BuildFrame(list);
        target.Render(list, render->background);
    }
    state.counters["commands"] = static_cast<double>(list.Size());
    eng.reset();  // the engine's objects leave the render system's layers first
    render.reset();
}
BENCHMARK(BM_Sandbox_Offscreen_1280x720)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
