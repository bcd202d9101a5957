// How long the game takes from a cold start to its first game-scene frame, headless: SDL,
// folders, preferences, the start-up sequence (player record, analytics, ad policy,
// configuration tables) and the scene build, then frames until the controller has registered.
//
// BM_Startup_WindowToFirstDrawnFrame: a windowed start as a player's launch makes it, from
// the frame driver's construction to the first frame drawn and presented in the window: video
// and audio devices, the sounds decoded, the first scene built, its pictures decoded and
// drawn. Without a display it uses SDL's dummy video driver, whose window is a plain surface
// (the software path a machine without a GPU draws through). Aim: 250 ms. What a process adds
// before main (loading the libraries) is not in it: about 10 ms here.

#include "engine/core/Time.h"
#include "platform/host/Host.h"
#include "scenes/SceneCatalog.h"
#include "shell/MainManager.h"
#include "shell/ServiceManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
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

void BM_Startup_WindowToFirstDrawnFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // the device opens and the sounds decode; nothing plays
    scenes::RegisterAll();
    const auto dir = std::filesystem::temp_directory_path() / "reefshot-window-startup-bench";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        reef::ServiceManager::SetServices({});
        state.ResumeTiming();
        engine::HostOptions options;
        options.dataDir = dir.string();
        options.assetsDir = std::string(REEFSHOT_BUILD_DIR) + "/assets";
        engine::Host host(options);
        host.Start(scenes::FirstScene());
        host.StepFrame();  // its render phase draws the frame and presents it
        state.PauseTiming();
        host.Shutdown();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Startup_WindowToFirstDrawnFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
