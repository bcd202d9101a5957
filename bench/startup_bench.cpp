// How long the game takes from a cold start to its first game-scene frame, headless: SDL,
// folders, preferences, the start-up sequence (player record, analytics, ad policy,
// configuration tables) and the scene build, then frames until the controller has registered.

#include "engine/core/Time.h"
#include "platform/host/Host.h"
#include "scenes/SceneCatalog.h"
#include "shell/MainManager.h"
#include "shell/ServiceManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

namespace {

void BM_Startup_ToFirstGameFrame(benchmark::State& state) {
    scenes::RegisterAll();
    const auto dir = std::filesystem::temp_directory_path() / "reefshot-startup-bench";
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        reef::ServiceManager::SetServices({});  // a cold start: nothing registered yet
        engine::HostOptions options;
        options.headless = true;
        options.dataDir = dir.string();
        options.seconds = 0;
        options.assetsDir = std::string(REEFSHOT_BUILD_DIR) + "/assets";
        engine::Host host(options);
        host.Start("Scenes/MainGame");
        // The controller registers once the awaited start-up sequence has completed.
        int frames = 0;
        do {
            host.StepFrame();
            ++frames;
        } while (!reef::ServiceManager::ServiceAvailable<reef::MainManager>() && frames < 600);
        state.counters["frames"] = frames;
        state.PauseTiming();
        host.Shutdown();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Startup_ToFirstGameFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
