// Cost of the player record's persistence: SaveData (every key written and committed in one
// durable transaction) and LoadData (every key read back), on a store file in a temp folder.

#include "data/GameData.h"
#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "shell/GameVariables.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using reef::DateTime;
using reef::GameData;

// A data folder with the preferences file open, removed afterwards.
class TempWorld {
public:
    TempWorld() {
        std::string pattern = (std::filesystem::temp_directory_path() / "reefshot-bench-XXXXXX").string();
        // mkdtemp overwrites the six X's in place and creates the folder, so it needs the string's
        // own writable buffer, and each TempWorld gets a folder of its own.
        if (mkdtemp(pattern.data())) m_folder = pattern;
        engine::Application::ConfigurePaths(m_folder);
        engine::PlayerPrefs::Open(m_folder + "/prefs.sqlite");
        engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    }
    ~TempWorld() {
        // The store is closed before its folder is deleted. The error_code overload of remove_all
        // reports a failed delete through ec instead of throwing out of the destructor.
        engine::PlayerPrefs::Close();
        engine::Application::Reset();
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }

private:
    std::string m_folder;
};

// Moves every stored value, so that each save really writes every key.
void Touch(GameData& d, int round) {
    for (int* v : {&d.num_show_interstitial, &d.watch_ad_n_times, &d.task_completed, &d.weapon_index, &d.level,
                   &d.current_gold, &d.current_shell, &d.current_bomb, &d.current_bait, &d.current_shockgun,
                   &d.current_gold_regen_count, &d.tutorial_state, &d.gift_index, &d.time_left, &d.gift_count,
                   &d.online_gift_time, &d.open_game_times, &d.open_game_times_d1, &d.open_game_times_d2,
                   &d.open_game_times_d3, &d.buy_item_by_ad, &d.hunterLevel, &d.ancientLevel, &d.mysticLevel,
                   &d.hunterFishTotal, &d.ancientFishTotal, &d.mystic_fish_1st, &d.mystic_fish_2nd,
                   &d.mystic_fish_3rd})
        *v += 1;
    // These follow from round, so two saves in a row differ: round 7 gives 8, 1 and 0.07.
    // power_bar climbs to 0.99 at round 99 and wraps to 0 at round 100.
    d.game_played_count = round + 1;
    d.isPlayedExpeditionAnim = round % 2;
    d.power_bar = static_cast<float>(round % 100) / 100.0f;
    for (bool* b : {&d.isHaveVip, &d.isRated, &d.isTakenVipReward, &d.isNoAd, &d.isLoadOldData, &d.isDoneTutorial})
        *b = !*b;
    for (DateTime* t : {&d.vip_timer_claim_reward, &d.last_played_time, &d.gift_saved_time, &d.last_online_date,
                        &d.first_open_game})
        *t = DateTime::FromParts(2026, 1, 1).value().AddSeconds(round);
    // The GameVariables members are static: they outlive the record and carry their values into
    // the next benchmark, whereas the fields of d start afresh with each record.
    for (int& v : reef::GameVariables::FISH_COLLECTION) v += 1;
    for (int& v : d.expedition_collection) v += 1;
    d.online_gift_claim_times = {round % 2, 1, 0};
    d.mysticFishTotal = {round, round + 1, round + 2};
    reef::GameVariables::IS_SOUND = !reef::GameVariables::IS_SOUND;
    reef::GameVariables::LANGUAGE = round % 2 ? "english" : "vietnamese";
}

// The library may call this several times while it settles on an iteration count; each call starts
// with a new folder and round 1. Touch runs with the timer paused, so only SaveData is measured.
void BM_SaveData(benchmark::State& state) {
    TempWorld world;
    GameData d;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Touch(d, ++round);
        state.ResumeTiming();
        d.SaveData();
    }
    state.SetLabel(std::to_string(engine::PlayerPrefs::All().size()) + " keys");
}
BENCHMARK(BM_SaveData)->Unit(benchmark::kMillisecond);

// The usual save: the record as it was, but for the gold.
void BM_SaveDataOneValueChanged(benchmark::State& state) {
    TempWorld world;
    GameData d;
    // This first save, outside the timed loop, puts the whole record in the store, so the loop's
    // saves differ from it by current_gold alone.
    Touch(d, 1);
    d.SaveData();
    for (auto _ : state) {
        d.current_gold += 1;
        d.SaveData();
    }
}
BENCHMARK(BM_SaveDataOneValueChanged)->Unit(benchmark::kMillisecond);

void BM_LoadData(benchmark::State& state) {
    TempWorld world;
    {
        GameData d;
        Touch(d, 1);
        d.SaveData();
    }
    for (auto _ : state) {
        GameData d;
        d.LoadData();
        benchmark::DoNotOptimize(d.current_gold);
    }
}
BENCHMARK(BM_LoadData)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
