// Cost of one game frame of the fish field: N fish kept on the field by the fish pool (spawn
// paths, swarms made and recycled, death clips, pay-out flights) and 30 bullet nets crossing it,
// with every trigger contact between them. BM_FishField_Update/90 is a busy play field (about 90
// fish and 30 nets); aim: 0.3 ms a frame or less. /500, /1000 and /2000 crowd the same field: the
// cost per fish ("per_fish") should stay within 1.3x from 90 to 2,000 fish, since the pool's
// per-frame work is linear in the fish on the field and fish are never tested against fish; what
// grows is the nets' share, as each net covers more fish.
//
// BM_FishField_ColdCache/90 is the busy field with its data pushed out of the core's own caches
// before each frame (a 4 MB sweep, not timed): the per-fish cost of the same work when it comes
// from the shared cache, as a crowded field's does once it outgrows the core's caches: how much
// of the growth up to /2000 is the machine's caches rather than the field's work.

#include "data/FirebaseRemoteConfigManager.h"
#include "data/GameData.h"
#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/ContactSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/TweenManager.h"
#include "fish/ContactLayers.h"
#include "fish/FishLinks.h"
#include "fish/FishPool.h"
#include "fish/FishSceneSetup.h"
#include "shell/ServiceManager.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kNets = 30;
// Seconds the field runs before measuring, so the pool is full and recycling.
constexpr double kWarmUp = 12.0;

// The build's assets folder: bench/bench_fish_bench lives beside it in the build folder.
std::string AssetsRoot() {
    if (const char* env = std::getenv("REEFSHOT_ASSETS")) return env;
    std::string root = "assets";
    if (char* base = SDL_GetBasePath()) {
        root = std::string(base) + "../assets";
        SDL_free(base);
    }
    return root;
}

// Nets drifting across the field, bouncing off its edges.
struct Nets {
    std::vector<engine::Transform*> transforms;
    std::vector<engine::Vector2> velocity;

    explicit Nets(engine::Random& random) {
        for (int i = 0; i < kNets; ++i) {
            engine::GameObject* net = engine::GameObject::Create("Net");
            net->SetTag(reef::ContactTags::kBullet);
            net->transform().SetPosition({random.Range(-9.0f, 9.0f), random.Range(-5.0f, 5.0f), 0});
            auto& c = net->AddComponent<engine::CircleCollider2D>();
            c.SetRadius(0.7f);
            c.SetLayer(reef::ContactLayers::kFishEffects);
            c.SetMask(reef::ContactLayers::kFishEffectsMask);
            float heading = random.Range(0.0f, 6.2831853f);
            float speed = random.Range(2.0f, 5.0f) * static_cast<float>(kFrame);
            transforms.push_back(&net->transform());
            velocity.push_back({speed * std::cos(heading), speed * std::sin(heading)});
        }
    }

    void Advance() {
        for (size_t i = 0; i < transforms.size(); ++i) {
            engine::Vector3 p = transforms[i]->position();
            p.x += velocity[i].x;
            p.y += velocity[i].y;
            if (p.x < -9 || p.x > 9) velocity[i].x = -velocity[i].x;
            if (p.y < -5 || p.y > 5) velocity[i].y = -velocity[i].y;
            transforms[i]->SetPosition(p);
        }
    }
};

// A field of `fish` fish, and the stage stands still (the tutorial before its wave), so the
// population holds for the whole run. The pool's Normal target M x (P + 5) is the busy field; the
// game never puts more than FishPool::kMaxFieldFish on it, so the crowded fields are topped up
// here, swarm by swarm as the pool's own top-up launches them, before each frame.
struct FishField {
    explicit FishField(int fish) : target(fish) {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        engine::Application::ConfigurePaths(std::nullopt, AssetsRoot());
        engine::PlayerPrefs::OpenInMemory();
        reef::ServiceManager::SetServices({});
        engine::Random::Shared().Seed(42);
        render = std::make_unique<engine::RenderSystem>(AssetsRoot());
        render->MakeCurrent();
        engine = std::make_unique<engine::Engine>();
        engine::TweenManager::Install(*engine);
        contacts = &engine::ContactSystem::Install(*engine);

        record.tutorial_state = 0;
        record.level = 10;
        reef::ServiceManager::AddService<reef::GameData>(&record);
        config = std::make_unique<reef::FirebaseRemoteConfigManager>();
        config->configFish.population = std::min(fish, reef::FishPool::kMaxPopulation + 5) - 5;
        config->configFish.IsTutorialEnabled = 1;
        reef::ServiceManager::AddService<reef::FirebaseRemoteConfigManager>(config.get());

        pool = &reef::BuildFishLayer(nullptr);
        reef::Links() = reef::FishLinks::Defaults();
        reef::Links().updateFishValue = nullptr;
        reef::Links().updateFishCount = nullptr;
        // Small damage: now and then a net catches, so deaths and pay-outs are part of the frame.
        reef::Links().gunDamage = [] { return 2.0f; };
        nets = std::make_unique<Nets>(engine::Random::Shared());
        for (int i = 0; i < static_cast<int>(kWarmUp / kFrame + 0.5); ++i) Frame();
        contacts->ResetStats();
    }

    ~FishField() {
        engine.reset();
        render.reset();
        config.reset();
        reef::ServiceManager::SetServices({});
        reef::Links() = reef::FishLinks::Defaults();
        engine::PlayerPrefs::Close();
    }

    void Frame() {
        while (pool->IsStarted() && pool->getPoolSize() < target)
            if (pool->addSwarm() == 0) break;
        nets->Advance();
        engine->Step(kFrame);
    }

    int target;
    std::unique_ptr<engine::RenderSystem> render;
    std::unique_ptr<engine::Engine> engine;
    engine::ContactSystem* contacts = nullptr;
    reef::GameData record;
    std::unique_ptr<reef::FirebaseRemoteConfigManager> config;
    reef::FishPool* pool = nullptr;
    std::unique_ptr<Nets> nets;
};

void ReportField(benchmark::State& state, FishField& field, long long fishFrames) {
    const engine::ContactStats& s = field.contacts->Stats();
    const double frames = static_cast<double>(state.iterations());
    state.counters["fish"] = static_cast<double>(fishFrames) / frames;
    state.counters["made"] = static_cast<double>(field.pool->fishPools.size());
    state.counters["enters/frame"] = static_cast<double>(s.enters) / frames;
    state.counters["narrow/frame"] = static_cast<double>(s.narrowTests) / frames;
    state.counters["per_fish"] = benchmark::Counter(static_cast<double>(fishFrames),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FishField_Update(benchmark::State& state) {
    FishField field(static_cast<int>(state.range(0)));
    long long fishFrames = 0;
    for (auto _ : state) {
        field.Frame();
        fishFrames += field.pool->getPoolSize();
    }
    ReportField(state, field, fishFrames);
}
BENCHMARK(BM_FishField_Update)->Arg(90)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_FishField_ColdCache(benchmark::State& state) {
    FishField field(static_cast<int>(state.range(0)));
    // Larger than a core's own caches, far smaller than the shared one.
    std::vector<unsigned char> sweep(4u << 20, 1);
    benchmark::DoNotOptimize(sweep.data());  // so every pass really reads it
    unsigned sum = 0;
    long long fishFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < sweep.size(); i += 64) sum += sweep[i];  // reads: nothing to write back
        state.ResumeTiming();
        field.Frame();
        fishFrames += field.pool->getPoolSize();
    }
    benchmark::DoNotOptimize(sum);
    ReportField(state, field, fishFrames);
}
BENCHMARK(BM_FishField_ColdCache)->Arg(90)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
