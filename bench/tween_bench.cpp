// Per-frame cost of the tween manager against the bare arithmetic it performs.
//
//   BM_Tweens_2000               one update of 2,000 move tweens on 2,000 transforms
//   BM_Tweens_FlatBaseline_2000  the same ease and interpolation into a plain array
//   BM_Tweens_Create_2000        making 2,000 move tweens and killing them again

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/TweenManager.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kCount = 2000;
constexpr double kFrame = 1.0 / 60.0;
constexpr float kDuration = 2.f;

engine::Vector3 EndOf(int i) { return {static_cast<float>(i % 17) - 8.f, static_cast<float>(i % 11) - 5.f, 0}; }

std::vector<engine::Transform*> MakeTransforms() {
    std::vector<engine::Transform*> out;
    out.reserve(kCount);
    for (int i = 0; i < kCount; ++i) out.push_back(&engine::GameObject::Create("fish")->transform());
    return out;
}

void BM_Tweens_2000(benchmark::State& state) {
    engine::Engine engine;
    engine::TweenManager& tweens = engine::TweenManager::Install(engine);
    std::vector<engine::Transform*> transforms = MakeTransforms();
    // Yoyo for ever, so none ends however long the benchmark runs.
    for (int i = 0; i < kCount; ++i)
        engine::Tweens::Move(*transforms[i], EndOf(i), kDuration).SetLoops(-1, engine::LoopType::Yoyo);
    engine.Step(kFrame);  // admits them; every update after this steps all 2,000
    for (auto _ : state) tweens.Update();
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_Tweens_2000);

void BM_Tweens_FlatBaseline_2000(benchmark::State& state) {
    struct Flat {
        engine::Vector3 start, end;
        double elapsed = 0;
    };
    std::vector<Flat> tweens(kCount);
    std::vector<engine::Vector3> out(kCount);
    for (int i = 0; i < kCount; ++i) tweens[static_cast<size_t>(i)].end = EndOf(i);
    for (auto _ : state) {
        for (size_t i = 0; i < tweens.size(); ++i) {
            Flat& f = tweens[i];
            f.elapsed += kFrame;
            int loop = static_cast<int>(f.elapsed / kDuration);
            double t = (f.elapsed - loop * kDuration) / kDuration;
            if (loop & 1) t = 1 - t;
            float p = engine::EaseFunction(engine::Ease::OutQuad, static_cast<float>(t));
            out[i] = f.start * (1 - p) + f.end * p;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_Tweens_FlatBaseline_2000);

void BM_Tweens_Create_2000(benchmark::State& state) {
    engine::Engine engine;
    engine::TweenManager& tweens = engine::TweenManager::Install(engine);
    std::vector<engine::Transform*> transforms = MakeTransforms();
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) engine::Tweens::Move(*transforms[i], EndOf(i), kDuration);
        tweens.KillAll();
        tweens.Update();  // sweeps them
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_Tweens_Create_2000);

}  // namespace

BENCHMARK_MAIN();
