// One frame of the full game scene rendered offscreen at 1280x720 in software, after the bot
// has played long enough for a full field: the draw list build plus the rasterising.

#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "platform/headless/OffscreenTarget.h"
#include "platform/host/Host.h"
#include "scenes/SceneCatalog.h"
#include "shell/AutoPlayer.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

void BM_GameFrame_Offscreen_1280x720(benchmark::State& state) {
    scenes::RegisterAll();
    const auto dir = std::filesystem::temp_directory_path() / "reefshot-gameframe-bench";
    std::filesystem::remove_all(dir);
    reef::AutoPlayer::Enabled = true;
    engine::HostOptions options;
    options.headless = true;
    options.dataDir = dir.string();
    options.assetsDir = std::string(REEFSHOT_BUILD_DIR) + "/assets";
    options.autoplay = true;
    engine::Host host(options);
    host.Start("Scenes/MainGame");
    for (int i = 0; i < 60 * 30; ++i) host.StepFrame();  // half a minute of play fills the field

    engine::RenderSystem& render = host.renderer();
    engine::OffscreenTarget target(render.sprites(), render.fonts(), 1280, 720);
    engine::DrawList frame;
    for (auto _ : state) {
        render.BuildFrame(frame);
        target.Render(frame, render.background);
        benchmark::DoNotOptimize(target.Surface());
    }
    state.counters["commands"] = static_cast<double>(frame.Size());
    host.Shutdown();
    reef::AutoPlayer::Enabled = false;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GameFrame_Offscreen_1280x720)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
